# libunibreak 1.1, the Unicode line breaking the texts wrap by. Debian's
# libunibreak-dev puts its library in /usr/lib, not in a multiarch folder, so
# it cannot be installed for arm64 beside the build machine's own; a cross
# build (arm64, the NDK) compiles Debian's source package (libunibreak
# 1.1-2.1) instead, the way Chipmunk is built (cmake/DebianSource.cmake).
#
#   -DBF_UNIBREAK=system|source        default: system natively, source when cross-compiling
#   -DBF_UNIBREAK_PACKAGE_DIR=DIR      takes the package's three files from DIR
if(CMAKE_CROSSCOMPILING)
  set(unibreak_default source)
else()
  set(unibreak_default system)
endif()
set(BF_UNIBREAK "${unibreak_default}" CACHE STRING
    "libunibreak: 'system' links libunibreak-dev, 'source' builds Debian's source package")
set_property(CACHE BF_UNIBREAK PROPERTY STRINGS system source)
set(BF_UNIBREAK_PACKAGE_DIR "" CACHE PATH
    "Folder holding libunibreak_1.1-2.1.dsc and its two files; empty: apt-get source fetches them")

if(BF_UNIBREAK STREQUAL "system")
  pkg_check_modules(LIBUNIBREAK REQUIRED IMPORTED_TARGET libunibreak)  # libunibreak-dev
  add_library(Unibreak::unibreak ALIAS PkgConfig::LIBUNIBREAK)
  return()
elseif(NOT BF_UNIBREAK STREQUAL "source")
  message(FATAL_ERROR "BF_UNIBREAK is '${BF_UNIBREAK}'; it takes 'system' or 'source'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)
bf_debian_source("libunibreak (-DBF_UNIBREAK_PACKAGE_DIR)" libunibreak 1.1-2.1 "${BF_UNIBREAK_PACKAGE_DIR}"
                 unibreak_src FILES
  "libunibreak_1.1-2.1.dsc" ece62e9a26ad54f3d7628f38c0a9ef187ec79e9646d3a1224e7e707e6839fbea
  "libunibreak_1.1.orig.tar.gz" 968bc1314f40c336ad008fff457a058551167cef312d41206a652e23083dc508
  "libunibreak_1.1-2.1.diff.gz" e64318e82ae81b0c89ddecf38d219a14da06e13289e33fbc83122157582df6fa)
# The library's sources as its own Makefile.am lists them.
add_library(bf_unibreak STATIC
  "${unibreak_src}/src/linebreak.c" "${unibreak_src}/src/linebreakdata.c"
  "${unibreak_src}/src/linebreakdef.c" "${unibreak_src}/src/wordbreak.c")
set_target_properties(bf_unibreak PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
target_include_directories(bf_unibreak SYSTEM PUBLIC "${unibreak_src}/src")
target_compile_options(bf_unibreak PRIVATE -w)  # someone else's code, built as its makers ship it
add_library(Unibreak::unibreak ALIAS bf_unibreak)
message(STATUS "libunibreak: Debian's source package 1.1-2.1 (${unibreak_src})")
