file(REMOVE_RECURSE
  "CMakeFiles/brickfield_game.dir/app/Helpers.cpp.o"
  "CMakeFiles/brickfield_game.dir/app/Helpers.cpp.o.d"
  "libbrickfield_game.a"
  "libbrickfield_game.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brickfield_game.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
