#!/usr/bin/env bash
# The game on the phone's CPU: cross-builds it for arm64 with Debian's
# multiarch (crossbuild-essential-arm64 and the :arm64 dev packages, installed
# here if missing), runs its tests under qemu-aarch64, and replays rounds
# recorded on this machine's CPU on arm64 and the other way round, which must
# come out frame-identical (docs/android.md).
#
#   scripts/test-arm64.sh        the whole suite under qemu (build-arm64/)
#   scripts/test-arm64.sh --ci   only the tests labelled "cross" (physics, levels,
#                                replays, the level sweep sample) and the replays
set -euo pipefail
cd "$(dirname "$0")/.."
ci=0
[ "${1:-}" = "--ci" ] && ci=1
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6

./scripts/install-deps.sh
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# SDL_mixer pulls in JACK; the arm64 one must be the flavour the native side has.
jack=libjack-jackd2-dev
dpkg-query -W -f='${Status}' libjack-dev 2>/dev/null | grep -q "install ok installed" && jack=libjack-dev
packages=(crossbuild-essential-arm64 qemu-user
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 "$jack:arm64"
  libsqlite3-dev:arm64 libgtest-dev:arm64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

werror=(-DBF_WERROR="${BF_WERROR:-ON}")
native=(brickfield bf_record)
cross=()
if [ $ci -eq 1 ]; then
  cross=(brickfield bf_record test_game test_replay test_levelsweep levelsweep)
fi
# The native side: the same tree scripts/test.sh builds.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
cmake --build build -j "$jobs" --target "${native[@]}"
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBF_BUILD_BENCH=OFF "${werror[@]}" >/dev/null
cmake --build build-arm64 -j "$jobs" ${cross[@]:+--target "${cross[@]}"}

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
if [ $ci -eq 1 ]; then
  ctest --test-dir build-arm64 -L cross --output-on-failure -j "$jobs" || status=1
else
  ctest --test-dir build-arm64 --output-on-failure -j "$jobs" || status=1
fi

# Rounds full of balls (three splits each), recorded on one CPU, replayed on the other.
levels=(2 7 37 90 182 260)
qemu=(qemu-aarch64)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
replay_all() {  # replay_all FROM TO DIR COMMAND...
  local from=$1 to=$2 dir=$3 same=0 total=0 f out
  shift 3
  for f in "$dir"/*.replay; do
    total=$((total + 1))
    if out=$("$@" --headless --replay "$f" 2>&1); then
      same=$((same + 1))
    else
      echo "  $(basename "$f"): $(echo "$out" | tail -1)"
    fi
  done
  echo "replay across architectures: $same of $total rounds recorded on $from came out frame-identical on $to"
  [ "$same" -eq "$total" ]
}
mkdir -p "$work/x86-64" "$work/arm64"
build/tests/support/bf_record "$work/x86-64" "${levels[@]}" >/dev/null
"${qemu[@]}" build-arm64/tests/support/bf_record "$work/arm64" "${levels[@]}" >/dev/null
replay_all x86-64 arm64 "$work/x86-64" "${qemu[@]}" build-arm64/desktop/brickfield || status=1
replay_all arm64 x86-64 "$work/arm64" build/desktop/brickfield || status=1
exit $status
