#!/usr/bin/env bash
# Configures the build folder DIR with the given CMake arguments: with Ninja when
# it is installed (a build with nothing to do takes 0.03 s, against 5 s with
# Make), unless DIR was set up with another generator before (CMake cannot switch).
# Usage: scripts/configure.sh DIR [CMAKE_ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
