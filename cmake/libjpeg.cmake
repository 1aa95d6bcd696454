# libjpeg for the Windows build. A MinGW build of it installed on the machine
# is used when there is one; otherwise Debian's own source package of
# libjpeg-turbo 2.1.5 (libjpeg's 6b API), with Debian's patches
# (cmake/debian_source.cmake), built with this toolchain.
# Result: the imported target murivo::jpeg, and MURIVO_DJPEG, the path of a
# djpeg.exe built from the same source when we built it ourselves.

# A build that must have the same sources (the fuzz targets') sets
# MURIVO_DEBIAN_SOURCES_ONLY.
if(NOT MURIVO_DEBIAN_SOURCES_ONLY)
  find_package(JPEG QUIET)
endif()
if(JPEG_FOUND)
  message(STATUS "libjpeg: using installed ${JPEG_LIBRARIES}")
  add_library(murivo::jpeg INTERFACE IMPORTED)
  target_link_libraries(murivo::jpeg INTERFACE JPEG::JPEG)
  set(MURIVO_DJPEG "")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/external_build.cmake)
murivo_debian_source(libjpeg-turbo libjpeg-turbo_2.1.5.orig.tar.gz
                     254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c MURIVO_TURBO)

set(_prefix ${CMAKE_BINARY_DIR}/_deps/libjpeg-turbo)
set(_lib ${_prefix}/build/libjpeg.a)
set(_djpeg ${_prefix}/build/djpeg-static.exe)
murivo_external_build(turbo ${MURIVO_TURBO_SOURCE_DIR} ${_prefix}/build STAMP ${MURIVO_TURBO_STAMP}
  ARGS -DWITH_TURBOJPEG=0 -DENABLE_SHARED=0 -DWITH_SIMD=1 -DREQUIRE_SIMD=1
  TARGETS jpeg-static djpeg-static
  PRODUCTS ${_lib} ${_djpeg})

add_library(murivo::jpeg STATIC IMPORTED GLOBAL)
set_target_properties(murivo::jpeg PROPERTIES
  IMPORTED_LOCATION ${_lib}
  INTERFACE_INCLUDE_DIRECTORIES "${MURIVO_TURBO_SOURCE_DIR};${_prefix}/build")

set(MURIVO_DJPEG ${_djpeg})
