#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game
# (for example: scripts/play.sh --level 5 --mode hard).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target brickfield
exec ./build/desktop/brickfield "$@"
