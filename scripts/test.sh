#!/usr/bin/env bash
# Builds everything and runs every test. --sanitize builds a Debug tree with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) and runs the tests there.
# Warnings in our code are errors here (CI runs this); BF_WERROR=OFF turns that
# off for a compiler newer than the one CI uses.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
dir=build
werror=(-DBF_WERROR="${BF_WERROR:-ON}")
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  args=(-DCMAKE_BUILD_TYPE=Debug -DBF_SANITIZE=ON -DBF_BUILD_BENCH=OFF)
fi
./scripts/configure.sh "$dir" "${args[@]}" "${werror[@]}"
cmake --build "$dir" -j "$jobs"
# No display is needed: SDL draws into offscreen surfaces and plays no sound.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
