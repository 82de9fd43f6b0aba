#!/usr/bin/env bash
# The soak run: builds the AddressSanitizer and UndefinedBehaviorSanitizer tree
# (build-asan/, the one `scripts/test.sh --sanitize` uses) and lets the
# autopilot play every level, normal and hard in turn, for at most SECONDS
# (default 600). A sanitizer report or a hang stops it with a non-zero exit.
# Usage: scripts/soak.sh [SECONDS] [FIRST_LEVEL]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
first=${2:-1}
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
dir=build-asan
./scripts/configure.sh "$dir" -DCMAKE_BUILD_TYPE=Debug -DBF_SANITIZE=ON -DBF_BUILD_BENCH=OFF -DBF_WERROR="${BF_WERROR:-ON}"
cmake --build "$dir" -j "$jobs" --target bf_soak
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Leaks are reported at the end of the run, after every level.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
exec "$dir/tests/support/bf_soak" "$seconds" "$first"
