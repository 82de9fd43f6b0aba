# Every outside library, found in one place. The Debian package that provides
# each one is named beside it; scripts/install-deps.sh installs the same list.
find_package(PkgConfig REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)              # libsdl2-dev
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)  # libsdl2-image-dev
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)      # libsdl2-ttf-dev
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)  # libsdl2-mixer-dev
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)        # libsqlite3-dev
pkg_check_modules(RAPIDJSON REQUIRED IMPORTED_TARGET RapidJSON)    # rapidjson-dev
# The zip asset reader inflates with zlib; the NDK has it too.
find_package(ZLIB REQUIRED)                                        # zlib1g-dev

# Chipmunk2D 7.0.3: built from Debian's source package (chipmunk), or with
# -DBF_CHIPMUNK=system Debian's libchipmunk-dev; see cmake/Chipmunk.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/Chipmunk.cmake)
# libunibreak-dev (line breaking); a cross build compiles its source package: cmake/Unibreak.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/Unibreak.cmake)

# The GPU renderer draws with OpenGL ES 2: the phone's EGL surface, a desktop GL
# window. Its tests draw with Mesa's EGL and its software rasterizer llvmpipe
# (libegl-mesa0, libgl1-mesa-dri), no display needed. Without the headers the
# game draws with SDL_Renderer only.
if(ANDROID)
  find_library(GLESV2_LIBRARY GLESv2 REQUIRED)   # the NDK's
  find_library(EGL_LIBRARY EGL REQUIRED)
  add_library(GLES::GLESv2 UNKNOWN IMPORTED)
  set_target_properties(GLES::GLESv2 PROPERTIES IMPORTED_LOCATION "${GLESV2_LIBRARY}")
  add_library(GLES::EGL UNKNOWN IMPORTED)
  set_target_properties(GLES::EGL PROPERTIES IMPORTED_LOCATION "${EGL_LIBRARY}")
  set(BF_HAVE_GLES ON)
else()
  pkg_check_modules(GLESV2 QUIET IMPORTED_TARGET glesv2)   # libgles-dev
  pkg_check_modules(EGL QUIET IMPORTED_TARGET egl)         # libegl-dev
  if(GLESV2_FOUND AND EGL_FOUND)
    add_library(GLES::GLESv2 ALIAS PkgConfig::GLESV2)
    add_library(GLES::EGL ALIAS PkgConfig::EGL)
    set(BF_HAVE_GLES ON)
  else()
    set(BF_HAVE_GLES OFF)
    message(NOTICE "No OpenGL ES 2 and EGL development files (Debian packages libgles-dev, libegl-dev): "
                   "the GPU renderer and its gles tests are not built; windows draw with SDL_Renderer.")
  endif()
endif()

if(BF_BUILD_TESTS)
  find_package(GTest REQUIRED)       # libgtest-dev (googletest)
endif()
# The fuzz targets (-DBF_FUZZ=ON) want clang and libFuzzer: clang, libclang-rt-dev.
if(BF_BUILD_BENCH)
  find_package(benchmark REQUIRED)   # libbenchmark-dev
endif()

# Fonts are installed from Debian packages and copied next to the assets.
set(BF_FONT_DEJAVU "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")                  # fonts-dejavu-core
set(BF_FONT_DEJAVU_BOLD "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")        # fonts-dejavu-core
set(BF_FONT_DROID "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf")   # fonts-droid-fallback
# One Noto Sans CJK face per CJK locale, regular and bold, cut down by hb-subset at build time.
set(BF_FONT_CJK_REGULAR "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")     # fonts-noto-cjk
set(BF_FONT_CJK_BOLD "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc")           # fonts-noto-cjk
find_program(BF_HB_SUBSET hb-subset)                                                   # libharfbuzz-bin

# The phone's shared library needs jni.h; its test in a real Java VM also needs
# libjvm (the test only: the phone library never links it) and javac for the
# stand-in host classes. A JDK has all three; the NDK has jni.h in its sysroot.
# Without them the rest builds as before.
if(ANDROID)
  set(BF_HAVE_JNI ON)
  set(BF_HAVE_JVM OFF)
elseif(CMAKE_CROSSCOMPILING)
  # Another CPU's library from the build machine's JDK headers; no Java VM of
  # that CPU runs here, so the JVM test is left out.
  find_path(JAVA_INCLUDE_PATH jni.h PATHS /usr/lib/jvm/default-java/include NO_CMAKE_FIND_ROOT_PATH)
  find_path(JAVA_INCLUDE_PATH2 jni_md.h PATHS /usr/lib/jvm/default-java/include/linux NO_CMAKE_FIND_ROOT_PATH)
  if(JAVA_INCLUDE_PATH AND JAVA_INCLUDE_PATH2)
    set(BF_HAVE_JNI ON)
  else()
    set(BF_HAVE_JNI OFF)
  endif()
  set(BF_HAVE_JVM OFF)
else()
  find_package(JNI COMPONENTS JVM)                # default-jdk-headless
  find_package(Java COMPONENTS Development Runtime)  # default-jdk-headless
  if(JNI_FOUND AND Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
    set(BF_HAVE_JNI ON)
    set(BF_HAVE_JVM ON)
  else()
    set(BF_HAVE_JNI OFF)
    set(BF_HAVE_JVM OFF)
    message(NOTICE "No JDK found (Debian package default-jdk-headless): the phone library "
                   "libbrickfield.so and its JVM test are not built.")
  endif()
endif()
