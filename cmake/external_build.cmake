# Builds a library's own CMake project with this toolchain, at build time,
# from a source tree already made (cmake/debian_source.cmake): only the
# named targets, so no tool or test of the library is built.
#
#   murivo_external_build(<name> <source dir> <build dir> STAMP <file>
#                         [ARGS <cache entries>...] TARGETS <targets>...
#                         PRODUCTS <files>... [DEPENDS <external builds>...])
#
# A list inside one of ARGS is written with | between its items. The
# project is configured again when STAMP changes (its tree was made again).
include_guard(GLOBAL)
include(ExternalProject)

function(murivo_external_build name source binary)
  cmake_parse_arguments(PARSE_ARGV 3 _x "" "STAMP" "ARGS;TARGETS;PRODUCTS;DEPENDS")
  # Under make the library's build shares the jobs of this one.
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(_build "$(MAKE)" ${_x_TARGETS})
  else()
    set(_build ${CMAKE_COMMAND} --build . --target ${_x_TARGETS})
  endif()
  ExternalProject_Add(${name}
    SOURCE_DIR ${source}
    BINARY_DIR ${binary}
    PREFIX ${binary}-steps
    DOWNLOAD_COMMAND ""
    UPDATE_COMMAND ""
    PATCH_COMMAND ""
    DEPENDS ${_x_DEPENDS}
    LIST_SEPARATOR |
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
      -DCMAKE_BUILD_TYPE=Release
      # Nothing is installed; without a prefix some package-config steps
      # fail on the Windows default path.
      -DCMAKE_INSTALL_PREFIX=${binary}-install
      -DBUILD_SHARED_LIBS=OFF
      # The program runs on Windows XP: no library may take a function of a
      # later system because the headers' default is newer.
      "-DCMAKE_C_FLAGS=-w -D_WIN32_WINNT=0x0501 ${MURIVO_LIBRARY_C_FLAGS}"
      # What a build of another kind gives every library (the fuzz
      # targets': clang and its sanitizers).
      ${MURIVO_LIBRARY_CMAKE_ARGS}
      ${_x_ARGS}
    BUILD_COMMAND ${_build}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${_x_PRODUCTS})
  ExternalProject_Add_StepDependencies(${name} configure ${_x_STAMP})
  # The include folders must exist at configure time for imported targets.
  file(MAKE_DIRECTORY ${binary})
endfunction()
