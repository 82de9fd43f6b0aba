# Chipmunk2D 7.0.3. Debian's libchipmunk-dev is a debug build: every assert is
# on and the first space prints a two-line banner on stdout. So the game builds
# the same version from Debian's source package (chipmunk 7.0.3-5, its patches
# applied) as part of this build, with NDEBUG and without fused multiply-adds,
# so that a round plays the same on x86-64 and arm64 (docs/android.md). Nothing
# of it is kept in the tree: apt fetches the package into the build folder
# (scripts/install-deps.sh enables Debian's source indexes), and the three
# files must match the SHA-256 sums below.
#
#   -DBF_CHIPMUNK=system                links Debian's libchipmunk-dev instead (offline)
#   -DBF_CHIPMUNK_PACKAGE_DIR=DIR       takes the three files from DIR (fetched elsewhere)
set(BF_CHIPMUNK "source" CACHE STRING
    "Chipmunk2D: 'source' builds Debian's source package with NDEBUG; 'system' links libchipmunk-dev (a debug build)")
set_property(CACHE BF_CHIPMUNK PROPERTY STRINGS source system)
set(BF_CHIPMUNK_PACKAGE_DIR "" CACHE PATH
    "Folder holding chipmunk_7.0.3-5.dsc and its two tarballs; empty: apt-get source fetches them")

find_package(Threads REQUIRED)

if(BF_CHIPMUNK STREQUAL "system")
  # libchipmunk-dev ships neither a CMake config nor a pkg-config file.
  find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
  find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
  add_library(Chipmunk::chipmunk UNKNOWN IMPORTED)
  set_target_properties(Chipmunk::chipmunk PROPERTIES
    IMPORTED_LOCATION "${CHIPMUNK_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_INCLUDE_DIR}")
  target_link_libraries(Chipmunk::chipmunk INTERFACE Threads::Threads m)
  message(STATUS "Chipmunk2D: Debian's libchipmunk-dev (${CHIPMUNK_LIBRARY}), a debug build")
  return()
elseif(NOT BF_CHIPMUNK STREQUAL "source")
  message(FATAL_ERROR "BF_CHIPMUNK is '${BF_CHIPMUNK}'; it takes 'source' or 'system'")
endif()

set(chipmunk_version 7.0.3-5)
set(chipmunk_files
  "chipmunk_7.0.3-5.dsc" 922fde7efb7ca44a606376f737297dbf2094d418e31f11a2a11c2b8289dd9372
  "chipmunk_7.0.3.orig.tar.gz" 1e6f093812d6130e45bdf4cb80280cb3c93d1e1833d8cf989d554d7963b7899a
  "chipmunk_7.0.3-5.debian.tar.xz" 22076144e7452449ca9a5855426b4b16ef7e889479d91a1a1503bf1c42fc16fd)
include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)
# dpkg-source applies Debian's patches (one of them lets cpHastySpace.c build
# with a glibc that has no sys/sysctl.h).
bf_debian_source("Chipmunk2D (-DBF_CHIPMUNK_PACKAGE_DIR)" chipmunk ${chipmunk_version}
                 "${BF_CHIPMUNK_PACKAGE_DIR}" chipmunk_src FILES ${chipmunk_files})
if(NOT EXISTS "${chipmunk_src}/src/cpSpace.c")
  message(FATAL_ERROR "Chipmunk2D: ${chipmunk_src} holds no src/cpSpace.c; remove it and configure again")
endif()

# Chipmunk's own CMake file would add -ffast-math to a release build; its
# sources are compiled here with the game's flags instead.
file(GLOB chipmunk_sources "${chipmunk_src}/src/*.c")
add_library(bf_chipmunk STATIC ${chipmunk_sources})
set_target_properties(bf_chipmunk PROPERTIES C_STANDARD 99 C_EXTENSIONS ON POSITION_INDEPENDENT_CODE ON)
target_include_directories(bf_chipmunk SYSTEM PUBLIC "${chipmunk_src}/include")
# NDEBUG in every build type: no banner, no asserts (our own code keeps its
# asserts in a debug build). -w: someone else's code, built as its makers ship it.
target_compile_definitions(bf_chipmunk PRIVATE NDEBUG)
target_compile_options(bf_chipmunk PRIVATE -w)
target_link_libraries(bf_chipmunk PUBLIC Threads::Threads m)
add_library(Chipmunk::chipmunk ALIAS bf_chipmunk)
message(STATUS "Chipmunk2D: Debian's source package ${chipmunk_version}, built with NDEBUG (${chipmunk_src})")
