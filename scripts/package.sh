#!/usr/bin/env bash
# Builds a release of the game in build-package/ and makes its Debian package
# with CPack: build-package/brickfield_VERSION_ARCH.deb. Install it with
#   sudo apt install ./build-package/brickfield_*.deb
# and remove it with `sudo apt remove brickfield`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --package
dir=build-package
# Only what the package holds: no tests, benchmarks or tools.
./scripts/configure.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DBF_BUILD_TESTS=OFF -DBF_BUILD_BENCH=OFF \
  -DBF_BUILD_TOOLS=OFF
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)"
(cd "$dir" && cpack -G DEB)
ls "$dir"/brickfield_*.deb
