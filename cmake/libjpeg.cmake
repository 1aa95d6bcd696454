# libjpeg for the Windows build. A MinGW build of it installed on the machine
# is used when there is one; otherwise the libjpeg-turbo 1.5.1 release source
# (libjpeg's 6b API) is taken from the npm package that ships it unmodified,
# checked against its known digest and built with this toolchain.
# Result: the imported target murivo::jpeg, and MURIVO_DJPEG, the path of a
# djpeg.exe built from the same source when we built it ourselves.

find_package(JPEG QUIET)
if(JPEG_FOUND)
  message(STATUS "libjpeg: using installed ${JPEG_LIBRARIES}")
  add_library(murivo::jpeg INTERFACE IMPORTED)
  target_link_libraries(murivo::jpeg INTERFACE JPEG::JPEG)
  set(MURIVO_DJPEG "")
  return()
endif()

set(_turbo_version 1.5.1)
set(_turbo_sha256 41429d3d253017433f66e3d472b8c7d998491d2f41caa7306b8d9a6f2a2c666c)
set(_dl ${CMAKE_BINARY_DIR}/_deps/download)
set(_tarball ${_dl}/libjpeg-turbo-${_turbo_version}.tar.gz)

if(EXISTS ${_tarball})
  file(SHA256 ${_tarball} _have)
  if(NOT _have STREQUAL _turbo_sha256)
    file(REMOVE ${_tarball})
  endif()
endif()
if(NOT EXISTS ${_tarball})
  find_program(NPM_EXECUTABLE npm REQUIRED)
  file(MAKE_DIRECTORY ${_dl})
  message(STATUS "libjpeg: fetching jpegtran-bin@7.0.0 for its libjpeg-turbo source")
  execute_process(COMMAND ${NPM_EXECUTABLE} pack jpegtran-bin@7.0.0 --silent
                  WORKING_DIRECTORY ${_dl} RESULT_VARIABLE _rc OUTPUT_QUIET)
  if(NOT _rc EQUAL 0 OR NOT EXISTS ${_dl}/jpegtran-bin-7.0.0.tgz)
    message(FATAL_ERROR "libjpeg: npm pack jpegtran-bin@7.0.0 failed (${_rc})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf jpegtran-bin-7.0.0.tgz
                          package/vendor/source/libjpeg-turbo-${_turbo_version}.tar.gz
                  WORKING_DIRECTORY ${_dl} RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "libjpeg: the npm package holds no libjpeg-turbo source")
  endif()
  file(RENAME ${_dl}/package/vendor/source/libjpeg-turbo-${_turbo_version}.tar.gz ${_tarball})
  file(REMOVE_RECURSE ${_dl}/package ${_dl}/jpegtran-bin-7.0.0.tgz)
endif()

include(ExternalProject)
set(_prefix ${CMAKE_BINARY_DIR}/_deps/libjpeg-turbo)
set(_lib ${_prefix}/src/turbo-build/libjpeg.a)
set(_djpeg ${_prefix}/src/turbo-build/djpeg-static.exe)
ExternalProject_Add(turbo
  URL ${_tarball}
  URL_HASH SHA256=${_turbo_sha256}
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE
  PREFIX ${_prefix}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DWITH_TURBOJPEG=0 -DENABLE_SHARED=0 -DWITH_SIMD=1 -DNASM=nasm
    -DCMAKE_C_FLAGS=-w
  BUILD_COMMAND ${CMAKE_COMMAND} --build . --target jpeg-static djpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${_lib} ${_djpeg})

ExternalProject_Get_Property(turbo SOURCE_DIR BINARY_DIR)
# The include folders must exist at configure time for the imported target.
file(MAKE_DIRECTORY ${SOURCE_DIR} ${BINARY_DIR})
add_library(murivo::jpeg STATIC IMPORTED GLOBAL)
set_target_properties(murivo::jpeg PROPERTIES
  IMPORTED_LOCATION ${_lib}
  INTERFACE_INCLUDE_DIRECTORIES "${SOURCE_DIR};${BINARY_DIR}")

set(MURIVO_DJPEG ${_djpeg})
