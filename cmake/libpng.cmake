# libpng with zlib for the Windows build. A MinGW build of libpng installed
# on the machine is used when there is one; otherwise Debian's own source
# packages of zlib 1.2.13 and libpng 1.6.39, with Debian's patches
# (cmake/debian_source.cmake), built as static libraries with this
# toolchain.
# Result: the imported target murivo::png, which brings zlib with it.

# A build that must have the same sources (the fuzz targets') sets
# MURIVO_DEBIAN_SOURCES_ONLY.
if(NOT MURIVO_DEBIAN_SOURCES_ONLY)
  find_package(PNG QUIET)
endif()
if(PNG_FOUND)
  message(STATUS "libpng: using installed ${PNG_LIBRARIES}")
  add_library(murivo::png INTERFACE IMPORTED)
  target_link_libraries(murivo::png INTERFACE PNG::PNG)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/external_build.cmake)
murivo_debian_source(zlib zlib_1.2.13.dfsg.orig.tar.bz2
                     71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1 MURIVO_ZLIB)
murivo_debian_source(libpng1.6 libpng1.6_1.6.39.orig.tar.gz
                     a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441 MURIVO_LIBPNG)

# zlib's own build writes its zconf.h into the build folder.
set(_zlib ${CMAKE_BINARY_DIR}/_deps/zlib/build)
# zlib's own build names its static library "z" on Unix (the native
# build of the fuzz targets), "zlibstatic" elsewhere.
if(UNIX)
  set(_zlib_library ${_zlib}/libz.a)
else()
  set(_zlib_library ${_zlib}/libzlibstatic.a)
endif()
murivo_external_build(zlib ${MURIVO_ZLIB_SOURCE_DIR} ${_zlib} STAMP ${MURIVO_ZLIB_STAMP}
  ARGS ${MURIVO_ZLIB_CMAKE_ARGS}
  TARGETS zlibstatic
  PRODUCTS ${_zlib_library})

set(_png ${CMAKE_BINARY_DIR}/_deps/libpng1.6/build)
murivo_external_build(libpng ${MURIVO_LIBPNG_SOURCE_DIR} ${_png} STAMP ${MURIVO_LIBPNG_STAMP}
  ARGS -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
       -DZLIB_LIBRARY=${_zlib_library} "-DZLIB_INCLUDE_DIR=${MURIVO_ZLIB_SOURCE_DIR}|${_zlib}"
  TARGETS png_static
  PRODUCTS ${_png}/libpng16.a
  DEPENDS zlib)

add_library(murivo::zlib STATIC IMPORTED GLOBAL)
set_target_properties(murivo::zlib PROPERTIES
  IMPORTED_LOCATION ${_zlib_library}
  INTERFACE_INCLUDE_DIRECTORIES "${MURIVO_ZLIB_SOURCE_DIR};${_zlib}")
add_library(murivo::png STATIC IMPORTED GLOBAL)
set_target_properties(murivo::png PROPERTIES
  IMPORTED_LOCATION ${_png}/libpng16.a
  INTERFACE_INCLUDE_DIRECTORIES "${MURIVO_LIBPNG_SOURCE_DIR};${_png}"
  INTERFACE_LINK_LIBRARIES murivo::zlib)
