# libjpeg for the Windows build. A MinGW build of it installed on the machine
# is used when there is one; otherwise Debian's own source package of
# libjpeg-turbo 2.1.5 (libjpeg's 6b API) is fetched with apt, which checks
# it against Debian's signed index, checked again against its known digest,
# and built with this toolchain.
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

set(_turbo_version 2.1.5)
set(_turbo_sha256 254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c)
set(_dl ${CMAKE_BINARY_DIR}/_deps/download)
set(_tarball ${_dl}/libjpeg-turbo_${_turbo_version}.orig.tar.gz)

if(EXISTS ${_tarball})
  file(SHA256 ${_tarball} _have)
  if(NOT _have STREQUAL _turbo_sha256)
    file(REMOVE ${_tarball})
  endif()
endif()
if(NOT EXISTS ${_tarball})
  # The machine's apt sources name binary packages only. A private copy of
  # them as source entries, with lists of its own, leaves the machine's apt
  # set-up as it is.
  set(_apt ${_dl}/apt)
  file(REMOVE_RECURSE ${_apt})
  file(MAKE_DIRECTORY ${_apt}/lists/partial)
  if(EXISTS /etc/apt/sources.list.d/debian.sources)
    file(READ /etc/apt/sources.list.d/debian.sources _sources)
    string(REGEX REPLACE "(^|\n)Types: deb(\n|$)" "\\1Types: deb-src\\2" _sources "${_sources}")
    set(_list ${_apt}/src.sources)
  elseif(EXISTS /etc/apt/sources.list)
    file(READ /etc/apt/sources.list _sources)
    string(REGEX REPLACE "(^|\n)deb " "\\1deb-src " _sources "${_sources}")
    set(_list ${_apt}/sources.list)
  else()
    message(FATAL_ERROR "libjpeg: no apt sources to take Debian's libjpeg-turbo source from")
  endif()
  file(WRITE ${_list} "${_sources}")
  find_program(APT_GET_EXECUTABLE apt-get REQUIRED)
  set(_apt_options -q -o Dir::Etc::sourcelist=${_list} -o Dir::Etc::sourceparts=/dev/null
                   -o Dir::State::Lists=${_apt}/lists)
  message(STATUS "libjpeg: fetching Debian's libjpeg-turbo ${_turbo_version} source")
  execute_process(COMMAND ${APT_GET_EXECUTABLE} ${_apt_options} update
                  RESULT_VARIABLE _rc OUTPUT_QUIET)
  if(_rc EQUAL 0)
    execute_process(COMMAND ${APT_GET_EXECUTABLE} ${_apt_options} source --download-only libjpeg-turbo
                    WORKING_DIRECTORY ${_apt} RESULT_VARIABLE _rc OUTPUT_QUIET)
  endif()
  if(NOT _rc EQUAL 0 OR NOT EXISTS ${_apt}/libjpeg-turbo_${_turbo_version}.orig.tar.gz)
    message(FATAL_ERROR "libjpeg: apt-get source libjpeg-turbo failed (${_rc})")
  endif()
  file(SHA256 ${_apt}/libjpeg-turbo_${_turbo_version}.orig.tar.gz _have)
  if(NOT _have STREQUAL _turbo_sha256)
    message(FATAL_ERROR "libjpeg: libjpeg-turbo_${_turbo_version}.orig.tar.gz has the digest ${_have}")
  endif()
  file(RENAME ${_apt}/libjpeg-turbo_${_turbo_version}.orig.tar.gz ${_tarball})
  file(REMOVE_RECURSE ${_apt})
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
    # Nothing is installed; without a prefix its package-config step fails
    # on the Windows default path.
    -DCMAKE_INSTALL_PREFIX=${_prefix}/install
    -DWITH_TURBOJPEG=0 -DENABLE_SHARED=0 -DWITH_SIMD=1 -DREQUIRE_SIMD=1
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
