# Every outside library, found in one place. The Debian package that provides
# each one is named beside it; scripts/install-deps.sh installs the same list.
find_package(PkgConfig REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)              # libsdl2-dev
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)  # libsdl2-image-dev
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)      # libsdl2-ttf-dev
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)  # libsdl2-mixer-dev
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)        # libsqlite3-dev
pkg_check_modules(RAPIDJSON REQUIRED IMPORTED_TARGET RapidJSON)    # rapidjson-dev

# libchipmunk-dev ships neither a CMake config nor a pkg-config file.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
add_library(Chipmunk::chipmunk UNKNOWN IMPORTED)
set_target_properties(Chipmunk::chipmunk PROPERTIES
  IMPORTED_LOCATION "${CHIPMUNK_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_INCLUDE_DIR}")
find_package(Threads REQUIRED)
target_link_libraries(Chipmunk::chipmunk INTERFACE Threads::Threads m)

find_package(GTest REQUIRED)       # libgtest-dev (googletest)
# The fuzz targets (-DBF_FUZZ=ON) want clang and libFuzzer: clang, libclang-rt-dev.
find_package(benchmark REQUIRED)   # libbenchmark-dev

# Fonts are installed from Debian packages and copied next to the assets.
set(BF_FONT_DEJAVU "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")                  # fonts-dejavu-core
set(BF_FONT_DEJAVU_BOLD "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")        # fonts-dejavu-core
set(BF_FONT_DROID "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf")   # fonts-droid-fallback
