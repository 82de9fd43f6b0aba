# Cross build for 64-bit ARM Linux (the phone's CPU) with Debian's multiarch:
# crossbuild-essential-arm64 and the :arm64 dev packages (scripts/test-arm64.sh
# installs them). Test programs run under qemu-aarch64 (qemu-user), which finds
# the arm64 loader and libraries that multiarch put in /lib and /usr/lib.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The arm64 .pc files, and the architecture-free ones (RapidJSON's).
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
find_program(BF_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BF_QEMU_AARCH64})
