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
set(chipmunk_root "${CMAKE_BINARY_DIR}/_deps/chipmunk")
set(chipmunk_src "${chipmunk_root}/chipmunk-7.0.3")
set(chipmunk_how "
Run scripts/install-deps.sh (it lets apt fetch Debian's source packages), or put the three
files in a folder and configure with -DBF_CHIPMUNK_PACKAGE_DIR=that/folder, or link Debian's
debug build with -DBF_CHIPMUNK=system.")

# Which files are there with the right sums.
function(bf_chipmunk_check dir out)
  set(ok TRUE)
  set(i 0)
  list(LENGTH chipmunk_files n)
  while(i LESS n)
    list(GET chipmunk_files ${i} name)
    math(EXPR j "${i} + 1")
    list(GET chipmunk_files ${j} sum)
    if(NOT EXISTS "${dir}/${name}")
      set(ok FALSE)
    else()
      file(SHA256 "${dir}/${name}" got)
      if(NOT got STREQUAL sum)
        message(FATAL_ERROR "Chipmunk2D: ${dir}/${name} has SHA-256 ${got}, not the pinned ${sum}.")
      endif()
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${chipmunk_src}/.brickfield-unpacked")
  file(REMOVE_RECURSE "${chipmunk_root}")
  file(MAKE_DIRECTORY "${chipmunk_root}")
  set(package_dir "${chipmunk_root}")
  if(BF_CHIPMUNK_PACKAGE_DIR)
    set(package_dir "${BF_CHIPMUNK_PACKAGE_DIR}")
  else()
    find_program(APT_GET apt-get)
    if(APT_GET)
      message(STATUS "Chipmunk2D: fetching Debian's source package chipmunk ${chipmunk_version}")
      execute_process(COMMAND ${APT_GET} source --download-only -qq "chipmunk=${chipmunk_version}"
                      WORKING_DIRECTORY "${chipmunk_root}" RESULT_VARIABLE fetched OUTPUT_QUIET ERROR_VARIABLE why)
      if(NOT fetched EQUAL 0)
        message(FATAL_ERROR "Chipmunk2D: apt-get source chipmunk=${chipmunk_version} failed: ${why}${chipmunk_how}")
      endif()
    endif()
  endif()
  bf_chipmunk_check("${package_dir}" complete)
  if(NOT complete)
    message(FATAL_ERROR "Chipmunk2D: Debian's source package chipmunk ${chipmunk_version} is not in ${package_dir}.${chipmunk_how}")
  endif()
  # dpkg-source unpacks the upstream tarball and applies Debian's patches (one of
  # them lets cpHastySpace.c build with a glibc that has no sys/sysctl.h).
  find_program(DPKG_SOURCE dpkg-source)
  if(NOT DPKG_SOURCE)
    message(FATAL_ERROR "Chipmunk2D: dpkg-source (Debian package dpkg-dev) unpacks the source package.${chipmunk_how}")
  endif()
  execute_process(COMMAND ${DPKG_SOURCE} --no-check -x "${package_dir}/chipmunk_${chipmunk_version}.dsc" "${chipmunk_src}"
                  WORKING_DIRECTORY "${chipmunk_root}" RESULT_VARIABLE unpacked OUTPUT_QUIET ERROR_VARIABLE why)
  if(NOT unpacked EQUAL 0 OR NOT EXISTS "${chipmunk_src}/src/cpSpace.c")
    message(FATAL_ERROR "Chipmunk2D: dpkg-source could not unpack chipmunk ${chipmunk_version}: ${why}")
  endif()
  file(TOUCH "${chipmunk_src}/.brickfield-unpacked")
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
