file(REMOVE_RECURSE
  "CMakeFiles/pf_core.dir/Clock.cpp.o"
  "CMakeFiles/pf_core.dir/Clock.cpp.o.d"
  "CMakeFiles/pf_core.dir/Random.cpp.o"
  "CMakeFiles/pf_core.dir/Random.cpp.o.d"
  "libpf_core.a"
  "libpf_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/pf_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
