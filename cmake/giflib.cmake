# giflib for the Windows build. A MinGW build of it installed on the machine
# is used when there is one; otherwise Debian's own source package of
# giflib 5.2.1, with Debian's patches (cmake/debian_source.cmake). Its own
# build is a Makefile for Unix; the library is its few C files, compiled
# here as a static library with this toolchain (the files its Makefile
# names as the library's, Debian's quantize.c among them).
# Result: the target murivo::gif.

# A build that must have the same sources (the fuzz targets') sets
# MURIVO_DEBIAN_SOURCES_ONLY.
if(NOT MURIVO_DEBIAN_SOURCES_ONLY)
  find_package(GIF QUIET)
endif()
if(GIF_FOUND)
  message(STATUS "giflib: using installed ${GIF_LIBRARIES}")
  add_library(murivo::gif INTERFACE IMPORTED)
  target_link_libraries(murivo::gif INTERFACE GIF::GIF)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)
murivo_debian_source(giflib giflib_5.2.1.orig.tar.gz
                     31da5562f44c5f15d63340a09a4fd62b48c45620cd302f77a6d9acf0077879bd MURIVO_GIFLIB)

set(_sources dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c openbsd-reallocarray.c
             quantize.c)
list(TRANSFORM _sources PREPEND ${MURIVO_GIFLIB_SOURCE_DIR}/)
add_library(murivo_giflib STATIC ${_sources})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MURIVO_GIFLIB_STAMP})
target_include_directories(murivo_giflib SYSTEM PUBLIC ${MURIVO_GIFLIB_SOURCE_DIR})
# The library's code is Debian's as it is: its warnings are not ours.
target_compile_options(murivo_giflib PRIVATE -w)
target_compile_definitions(murivo_giflib PRIVATE _WIN32_WINNT=0x0501)
add_library(murivo::gif ALIAS murivo_giflib)
