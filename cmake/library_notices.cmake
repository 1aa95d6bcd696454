# The licence notices of the picture libraries built into Murivo.exe,
# copied from the Debian source trees the libraries are built from (never
# retyped) into notices/ of the build, with CR LF lines for Notepad. The
# zip ships them in Murivo/Licenses, the setup program installs them in
# the program's folder Licenses.
#   MURIVO_NOTICES_DIR  the folder
#   MURIVO_NOTICES      the paths of the notices in it
set(MURIVO_NOTICES_DIR ${CMAKE_BINARY_DIR}/notices)
set(MURIVO_NOTICES "")
file(REMOVE_RECURSE ${MURIVO_NOTICES_DIR})
file(MAKE_DIRECTORY ${MURIVO_NOTICES_DIR})

# tree: a library's source tree; file: its notice there; as: the name it
# ships under. A library taken from a MinGW build installed on the machine
# has no tree here: its notice is missing, which the release refuses.
function(_murivo_notice tree file as)
  if(NOT tree OR NOT EXISTS ${tree}/${file})
    message(WARNING "The notice ${file} is not in the library's source tree '${tree}': the release needs it")
    return()
  endif()
  file(READ ${tree}/${file} _text)
  string(REPLACE "\r\n" "\n" _text "${_text}")
  string(REPLACE "\n" "\r\n" _text "${_text}")
  file(WRITE ${MURIVO_NOTICES_DIR}/${as} "${_text}")
  set(MURIVO_NOTICES ${MURIVO_NOTICES} ${MURIVO_NOTICES_DIR}/${as} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tree}/${file})
endfunction()

_murivo_notice("${MURIVO_TURBO_SOURCE_DIR}" LICENSE.md libjpeg-turbo-LICENSE.txt)
_murivo_notice("${MURIVO_TURBO_SOURCE_DIR}" README.ijg libjpeg-turbo-README.ijg.txt)
_murivo_notice("${MURIVO_ZLIB_SOURCE_DIR}" LICENSE zlib-LICENSE.txt)
_murivo_notice("${MURIVO_LIBPNG_SOURCE_DIR}" LICENSE libpng-LICENSE.txt)
_murivo_notice("${MURIVO_GIFLIB_SOURCE_DIR}" COPYING giflib-COPYING.txt)
_murivo_notice("${MURIVO_LIBWEBP_SOURCE_DIR}" COPYING libwebp-COPYING.txt)
_murivo_notice("${MURIVO_LIBWEBP_SOURCE_DIR}" PATENTS libwebp-PATENTS.txt)
