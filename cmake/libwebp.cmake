# libwebp for the Windows build: its decoder, and its demuxer for the first
# frame of an animated picture. A MinGW build of it installed on the machine
# is used when there is one; otherwise Debian's own source package of
# libwebp 1.2.4, with Debian's patches (cmake/debian_source.cmake), built
# as static libraries with this toolchain, SIMD chosen at run time as the
# processor allows.
# Result: the imported target murivo::webp.

# A build that must have the same sources (the fuzz targets') sets
# MURIVO_DEBIAN_SOURCES_ONLY.
if(NOT MURIVO_DEBIAN_SOURCES_ONLY)
  find_package(WebP CONFIG QUIET)
endif()
if(WebP_FOUND)
  message(STATUS "libwebp: using installed ${WebP_DIR}")
  add_library(murivo::webp INTERFACE IMPORTED)
  target_link_libraries(murivo::webp INTERFACE WebP::webpdemux WebP::webp)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/external_build.cmake)
murivo_debian_source(libwebp libwebp_1.2.4.orig.tar.gz
                     7bf5a8a28cc69bcfa8cb214f2c3095703c6b73ac5fba4d5480c205331d9494df MURIVO_LIBWEBP)

set(_webp ${CMAKE_BINARY_DIR}/_deps/libwebp/build)
set(_tools)
foreach(_tool ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO LIBWEBPMUX WEBPMUX EXTRAS)
  list(APPEND _tools -DWEBP_BUILD_${_tool}=OFF)
endforeach()
murivo_external_build(libwebp ${MURIVO_LIBWEBP_SOURCE_DIR} ${_webp} STAMP ${MURIVO_LIBWEBP_STAMP}
  ARGS ${_tools}
  TARGETS webpdemux
  PRODUCTS ${_webp}/libwebpdemux.a ${_webp}/libwebp.a)

add_library(murivo::webp_core STATIC IMPORTED GLOBAL)
set_target_properties(murivo::webp_core PROPERTIES
  IMPORTED_LOCATION ${_webp}/libwebp.a
  INTERFACE_INCLUDE_DIRECTORIES ${MURIVO_LIBWEBP_SOURCE_DIR}/src)
add_library(murivo::webp STATIC IMPORTED GLOBAL)
set_target_properties(murivo::webp PROPERTIES
  IMPORTED_LOCATION ${_webp}/libwebpdemux.a
  INTERFACE_INCLUDE_DIRECTORIES ${MURIVO_LIBWEBP_SOURCE_DIR}/src
  INTERFACE_LINK_LIBRARIES murivo::webp_core)
