#!/usr/bin/env bash
# Takes the window screenshots of docs/screens/ from a real window: the game
# under Xvfb, resized with xdotool as a player drags it, read with ImageMagick's
# import. Usage: scripts/window-screens.sh [OUT_DIR] (default docs/screens);
# WINDOW_DISPLAY picks the X display number (default 99). Needs a built game.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screens}"
display=":${WINDOW_DISPLAY:-99}"
game=build/desktop/brickfield
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "window-screens: $tool is missing (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
[ -x "$game" ] || { echo "window-screens: build the game first ($game)" >&2; exit 1; }
mkdir -p "$out"
save="$(mktemp -d)"
Xvfb "$display" -screen 0 1600x1700x24 >/dev/null 2>&1 &
xvfb=$!
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$save"
}
trap cleanup EXIT
export DISPLAY="$display"
sleep 1

# Starts the game with its arguments and waits for its window; sets win.
start() {
  "$game" --save-dir "$save" --size 450x800 "$@" >/dev/null 2>&1 &
  game_pid=$!
  win=
  for _ in $(seq 50); do
    win="$(xdotool search --name '^Brickfield$' 2>/dev/null | head -1 || true)"
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "window-screens: no game window came up" >&2; exit 1; }
  xdotool windowmove "$win" 0 0
  sleep 1.5
}
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}
shoot() {
  import -window "$win" "$out/$1"
  echo "wrote $out/$1"
}

# Mid-round, the window dragged to 1200 x 960: the ball waits on the paddle, the
# aim line leaves from it, and once launched it flies on its path.
start --level 3
xdotool windowsize "$win" 1200 960
sleep 1
xdotool mousemove --window "$win" 700 450 mousedown 1
sleep 0.5
shoot window-resized-aim-1200x960.png
xdotool mouseup 1
sleep 0.35
shoot window-resized-flight-1200x960.png
stop

# The home screen at 450 x 800 and dragged to 900 x 1600: drawn again at the new
# size, so its text is as sharp as at the first.
start
shoot window-text-450x800.png
xdotool windowsize "$win" 900 1600
sleep 1
shoot window-text-900x1600.png
stop
# Both side by side at their own sizes, for the eye.
convert "$out/window-text-450x800.png" "$out/window-text-900x1600.png" -background black -gravity north \
  +append +repage "$out/window-text-450x800-beside-900x1600.png"
echo "wrote $out/window-text-450x800-beside-900x1600.png"
