# Debian's own source packages of the picture libraries, made ready to build
# with this toolchain. A source package is the upstream release (its .orig
# tarball) and Debian's changes to it (the .debian tarball), most of them
# security fixes; the source tree built is the upstream release with
# debian/patches/series applied in order, the tree `dpkg-source -x` unpacks.
#
#   murivo_debian_source(<package> <orig tarball> <sha256 of it> <result prefix>)
#
# gives <result prefix>_SOURCE_DIR (the patched tree),
# <result prefix>_DEBIAN_VERSION (the Debian revision it is, as
# 1.6.39-2+deb12u6) and <result prefix>_STAMP (a file that changes when the
# tree is made again). apt fetches the package (`apt-get source
# --download-only`) and checks it against Debian's signed index; it takes
# the revision that index serves, the newest security update. The .orig
# tarball is checked again against its known digest, so a new upstream
# release is never taken unseen, and the .debian tarball against the
# package's .dsc. The three files are kept in _deps/download of the build
# folder and fetched only when missing: remove them there to take a newer
# Debian revision. Every tree made is listed in debian-sources.txt of the
# build folder (package, Debian version, .orig tarball, tree), one a line.
include_guard(GLOBAL)

# Another build (the native fuzz targets', fuzz/) may name the program
# build's downloads, so that the same files are built.
if(NOT MURIVO_DEBIAN_DOWNLOADS)
  set(MURIVO_DEBIAN_DOWNLOADS ${CMAKE_BINARY_DIR}/_deps/download)
endif()
set(MURIVO_DEBIAN_SOURCES_LIST ${CMAKE_BINARY_DIR}/debian-sources.txt)
file(WRITE ${MURIVO_DEBIAN_SOURCES_LIST} "")
find_program(MURIVO_PATCH_EXECUTABLE patch)

# The machine's apt sources name binary packages only. A private copy of
# them as source entries, with lists of its own, leaves the machine's apt
# set-up as it is. The lists are brought up to date once a configure run.
function(_murivo_apt_source package into)
  set(_apt ${CMAKE_BINARY_DIR}/_deps/apt)
  get_property(_ready GLOBAL PROPERTY MURIVO_APT_READY)
  if(EXISTS /etc/apt/sources.list.d/debian.sources)
    set(_list ${_apt}/src.sources)
  else()
    set(_list ${_apt}/sources.list)
  endif()
  set(_apt_options -q -o Dir::Etc::sourcelist=${_list} -o Dir::Etc::sourceparts=/dev/null
                   -o Dir::State::Lists=${_apt}/lists)
  find_program(APT_GET_EXECUTABLE apt-get REQUIRED)
  if(NOT _ready)
    file(REMOVE_RECURSE ${_apt})
    file(MAKE_DIRECTORY ${_apt}/lists/partial)
    if(EXISTS /etc/apt/sources.list.d/debian.sources)
      file(READ /etc/apt/sources.list.d/debian.sources _sources)
      string(REGEX REPLACE "(^|\n)Types: deb(\n|$)" "\\1Types: deb-src\\2" _sources "${_sources}")
    elseif(EXISTS /etc/apt/sources.list)
      file(READ /etc/apt/sources.list _sources)
      string(REGEX REPLACE "(^|\n)deb " "\\1deb-src " _sources "${_sources}")
    else()
      message(FATAL_ERROR "${package}: no apt sources to take Debian's source package from")
    endif()
    file(WRITE ${_list} "${_sources}")
    execute_process(COMMAND ${APT_GET_EXECUTABLE} ${_apt_options} update
                    RESULT_VARIABLE _rc OUTPUT_QUIET)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "${package}: apt-get update of the source lists failed (${_rc})")
    endif()
    set_property(GLOBAL PROPERTY MURIVO_APT_READY TRUE)
  endif()
  file(REMOVE_RECURSE ${into})
  file(MAKE_DIRECTORY ${into})
  execute_process(COMMAND ${APT_GET_EXECUTABLE} ${_apt_options} source --download-only ${package}
                  WORKING_DIRECTORY ${into} RESULT_VARIABLE _rc OUTPUT_QUIET)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${package}: apt-get source ${package} failed (${_rc})")
  endif()
endfunction()

# The package's .dsc in folder: sets <prefix>_DSC, <prefix>_VERSION and
# <prefix>_DEBIAN (the .debian tarball it names) and <prefix>_DEBIAN_SHA256,
# or leaves <prefix>_DSC empty when there is no single one.
function(_murivo_read_dsc package folder prefix)
  file(GLOB _dscs ${folder}/${package}_*.dsc)
  list(LENGTH _dscs _n)
  set(${prefix}_DSC "" PARENT_SCOPE)
  if(NOT _n EQUAL 1)
    return()
  endif()
  file(STRINGS ${_dscs} _version REGEX "^Version: ")
  string(REGEX REPLACE "^Version: *" "" _version "${_version}")
  # The line of Checksums-Sha256 (64 digits) that names the .debian tarball.
  file(STRINGS ${_dscs} _sums REGEX "^ [0-9a-f]+ [0-9]+ ${package}_.*\\.debian\\.tar\\.[a-z0-9]+$")
  set(_sha256_lines)
  foreach(_line IN LISTS _sums)
    string(REGEX MATCH "^ ([0-9a-f]+) " _ "${_line}")
    string(LENGTH "${CMAKE_MATCH_1}" _digits)
    if(_digits EQUAL 64)
      list(APPEND _sha256_lines "${_line}")
    endif()
  endforeach()
  list(LENGTH _sha256_lines _n)
  if(NOT _n EQUAL 1 OR _version STREQUAL "")
    return()
  endif()
  list(GET _sha256_lines 0 _line)
  string(REGEX MATCH "^ ([0-9a-f]+) [0-9]+ (.*)$" _ "${_line}")
  set(${prefix}_DSC ${_dscs} PARENT_SCOPE)
  set(${prefix}_VERSION ${_version} PARENT_SCOPE)
  set(${prefix}_DEBIAN ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${prefix}_DEBIAN_SHA256 ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Whether folder holds the package: the .orig tarball of the digest, one
# .dsc and the .debian tarball of the digest the .dsc gives.
function(_murivo_have_source package orig sha256 folder result)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT EXISTS ${folder}/${orig})
    return()
  endif()
  file(SHA256 ${folder}/${orig} _have)
  if(NOT _have STREQUAL "${sha256}")
    return()
  endif()
  _murivo_read_dsc(${package} ${folder} _d)
  if(_d_DSC STREQUAL "" OR NOT EXISTS ${folder}/${_d_DEBIAN})
    return()
  endif()
  file(SHA256 ${folder}/${_d_DEBIAN} _have)
  if(_have STREQUAL _d_DEBIAN_SHA256)
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()

# Applies debian/patches/series of tree in order, as dpkg-source does: each
# patch at level 1, with no fuzz; a patch that does not apply exactly stops
# the configuration. Lines beginning with # are comments.
function(_murivo_apply_series package tree)
  set(_series ${tree}/debian/patches/series)
  if(NOT EXISTS ${_series})
    return()
  endif()
  if(NOT MURIVO_PATCH_EXECUTABLE)
    message(FATAL_ERROR "${package}: Debian's patches need the program patch")
  endif()
  file(STRINGS ${_series} _lines)
  foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "" OR _line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+#.*$" "" _line "${_line}")
    separate_arguments(_words UNIX_COMMAND "${_line}")
    list(POP_FRONT _words _name)
    if(_words AND NOT _words STREQUAL "-p1")
      message(FATAL_ERROR "${package}: the patch ${_name} asks for ${_words}, which is not taken")
    endif()
    execute_process(COMMAND ${MURIVO_PATCH_EXECUTABLE} -p1 --forward --batch --fuzz=0 --remove-empty-files
                            --no-backup-if-mismatch --reject-file=- --silent
                            --input=${tree}/debian/patches/${_name}
                    WORKING_DIRECTORY ${tree} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "${package}: Debian's patch ${_name} does not apply:\n${_out}")
    endif()
  endforeach()
endfunction()

function(murivo_debian_source package orig sha256 result)
  set(_dl ${MURIVO_DEBIAN_DOWNLOADS})
  _murivo_have_source(${package} ${orig} ${sha256} ${_dl} _have)
  if(NOT _have)
    message(STATUS "${package}: fetching Debian's source package")
    set(_get ${CMAKE_BINARY_DIR}/_deps/apt-get/${package})
    _murivo_apt_source(${package} ${_get})
    if(NOT EXISTS ${_get}/${orig})
      message(FATAL_ERROR "${package}: Debian's source package has no ${orig}")
    endif()
    file(SHA256 ${_get}/${orig} _digest)
    if(NOT _digest STREQUAL "${sha256}")
      message(FATAL_ERROR "${package}: ${orig} has the digest ${_digest}, not ${sha256}")
    endif()
    _murivo_have_source(${package} ${orig} ${sha256} ${_get} _have)
    if(NOT _have)
      message(FATAL_ERROR "${package}: Debian's source package has no .dsc naming its .debian tarball")
    endif()
    file(GLOB _old ${_dl}/${package}_*.dsc ${_dl}/${package}_*.debian.tar.* ${_dl}/${orig})
    if(_old)
      file(REMOVE ${_old})
    endif()
    _murivo_read_dsc(${package} ${_get} _d)
    file(MAKE_DIRECTORY ${_dl})
    foreach(_file ${orig} ${_d_DEBIAN})
      file(RENAME ${_get}/${_file} ${_dl}/${_file})
    endforeach()
    get_filename_component(_dsc_name ${_d_DSC} NAME)
    file(RENAME ${_d_DSC} ${_dl}/${_dsc_name})
    file(REMOVE_RECURSE ${_get})
  endif()
  _murivo_read_dsc(${package} ${_dl} _d)

  # The tree is made again only when the tarballs it came from change.
  set(_tree ${CMAKE_BINARY_DIR}/_deps/${package}/source)
  set(_stamp ${CMAKE_BINARY_DIR}/_deps/${package}/source.stamp)
  set(_want "${sha256} ${_d_DEBIAN_SHA256}\n")
  set(_made "")
  if(EXISTS ${_stamp} AND EXISTS ${_tree})
    file(READ ${_stamp} _made)
  endif()
  if(NOT _made STREQUAL _want)
    message(STATUS "${package}: unpacking Debian's ${_d_VERSION}")
    set(_unpack ${CMAKE_BINARY_DIR}/_deps/${package}/unpack)
    file(REMOVE_RECURSE ${_tree} ${_unpack} ${_stamp})
    file(ARCHIVE_EXTRACT INPUT ${_dl}/${orig} DESTINATION ${_unpack})
    file(GLOB _top LIST_DIRECTORIES TRUE ${_unpack}/*)
    list(LENGTH _top _n)
    if(NOT _n EQUAL 1 OR NOT IS_DIRECTORY ${_top})
      message(FATAL_ERROR "${package}: ${orig} does not hold one folder")
    endif()
    file(RENAME ${_top} ${_tree})
    file(REMOVE_RECURSE ${_unpack})
    file(ARCHIVE_EXTRACT INPUT ${_dl}/${_d_DEBIAN} DESTINATION ${_tree})
    _murivo_apply_series(${package} ${_tree})
    file(WRITE ${_stamp} "${_want}")
  endif()

  file(APPEND ${MURIVO_DEBIAN_SOURCES_LIST} "${package}\t${_d_VERSION}\t${_dl}/${orig}\t${_tree}\n")
  set(${result}_SOURCE_DIR ${_tree} PARENT_SCOPE)
  set(${result}_DEBIAN_VERSION ${_d_VERSION} PARENT_SCOPE)
  set(${result}_STAMP ${_stamp} PARENT_SCOPE)
endfunction()
