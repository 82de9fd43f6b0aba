# Unpacks a Debian source package into the build folder, for a dependency the
# game builds itself (Chipmunk, and libunibreak where Debian's package cannot
# be installed for the target). Nothing of it is kept in the tree: apt fetches
# the package (scripts/install-deps.sh enables Debian's source indexes), or a
# folder holds its files; every file must match its pinned SHA-256 sum, and
# dpkg-source unpacks it with Debian's patches applied.
#
#   bf_debian_source(<label> <package> <version> <package-dir> <out-var> FILES name sum ...)
#
# <package-dir> is a folder with the files fetched elsewhere, or empty for apt.
# <out-var> receives the unpacked source folder.
function(bf_debian_source label package version package_dir out)
  cmake_parse_arguments(S "" "" "FILES" ${ARGN})
  string(REGEX REPLACE "-[^-]*$" "" upstream "${version}")
  set(root "${CMAKE_BINARY_DIR}/_deps/${package}")
  set(src "${root}/${package}-${upstream}")
  set(how "
Run scripts/install-deps.sh (it lets apt fetch Debian's source packages), or put the files of
${package} ${version} in a folder and name it with the package-dir option of ${label}.")
  if(NOT EXISTS "${src}/.brickfield-unpacked")
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}")
    if(NOT package_dir)
      set(package_dir "${root}")
      find_program(APT_GET apt-get)
      if(APT_GET)
        message(STATUS "${label}: fetching Debian's source package ${package} ${version}")
        execute_process(COMMAND ${APT_GET} source --download-only -qq "${package}=${version}"
                        WORKING_DIRECTORY "${root}" RESULT_VARIABLE fetched OUTPUT_QUIET ERROR_VARIABLE why)
        if(NOT fetched EQUAL 0)
          message(FATAL_ERROR "${label}: apt-get source ${package}=${version} failed: ${why}${how}")
        endif()
      endif()
    endif()
    list(LENGTH S_FILES n)
    set(i 0)
    while(i LESS n)
      list(GET S_FILES ${i} name)
      math(EXPR j "${i} + 1")
      list(GET S_FILES ${j} sum)
      if(NOT EXISTS "${package_dir}/${name}")
        message(FATAL_ERROR "${label}: Debian's source package ${package} ${version} is not in ${package_dir} (${name} is missing).${how}")
      endif()
      file(SHA256 "${package_dir}/${name}" got)
      if(NOT got STREQUAL sum)
        message(FATAL_ERROR "${label}: ${package_dir}/${name} has SHA-256 ${got}, not the pinned ${sum}.")
      endif()
      math(EXPR i "${i} + 2")
    endwhile()
    find_program(DPKG_SOURCE dpkg-source)
    if(NOT DPKG_SOURCE)
      message(FATAL_ERROR "${label}: dpkg-source (Debian package dpkg-dev) unpacks the source package.${how}")
    endif()
    execute_process(COMMAND ${DPKG_SOURCE} --no-check -x "${package_dir}/${package}_${version}.dsc" "${src}"
                    WORKING_DIRECTORY "${root}" RESULT_VARIABLE unpacked OUTPUT_QUIET ERROR_VARIABLE why)
    if(NOT unpacked EQUAL 0)
      message(FATAL_ERROR "${label}: dpkg-source could not unpack ${package} ${version}: ${why}")
    endif()
    file(TOUCH "${src}/.brickfield-unpacked")
  endif()
  set(${out} "${src}" PARENT_SCOPE)
endfunction()
