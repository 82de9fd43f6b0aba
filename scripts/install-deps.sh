#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need; with
# --fuzz also clang and its libFuzzer runtime (scripts/fuzz.sh), with --package
# dpkg-shlibdeps for the .deb (scripts/package.sh).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
packages=(
  g++ cmake make ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libchipmunk-dev rapidjson-dev libsqlite3-dev zlib1g-dev
  libunibreak-dev
  libgtest-dev libbenchmark-dev
  default-jdk-headless
  fonts-dejavu-core fonts-droid-fallback fonts-noto-cjk libharfbuzz-bin xvfb
  desktop-file-utils appstream
  lame
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  dpkg-dev patch
)
for option in "$@"; do
  case "$option" in
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    --package) packages+=(dpkg-dev) ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Chipmunk is built from Debian's source package (cmake/Chipmunk.cmake): apt
# needs the source indexes of the archives it already uses.
if ! apt-get source --print-uris chipmunk=7.0.3-5 >/dev/null 2>&1; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/brickfield-deb-src.sources >/dev/null
  fi
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/brickfield-deb-src.list >/dev/null
  fi
  $sudo apt-get update -qq
fi
