#!/usr/bin/env bash
# The game resting on its home screen in a 450 x 800 window, side by side with
# LBreakout2 (Debian's peer brick breaker) resting on its menu, both in one
# Xvfb display: the share of a core each uses and the memory each peaks at,
# and the game's figures over the peer's. Run by hand (CI does not); installs
# lbreakout2 and Xvfb when they are missing.
#
# usage: bench/idle.sh [SECONDS]   (default 20 s of measuring after 5 s to settle)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
settle=5
game=build/desktop/brickfield
if [ ! -x "$game" ]; then
  echo "idle.sh: build the game first (./scripts/test.sh or cmake --build build)" >&2
  exit 2
fi

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
[ -x /usr/games/lbreakout2 ] || need+=(lbreakout2)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y "${need[@]}" >/dev/null
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=""
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "idle.sh: no free X display between :140 and :199" >&2; exit 2; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=":$display"
# Neither has a sound card under Xvfb; the peer will not start without an audio device.
export SDL_AUDIODRIVER=dummy

"$game" --size 450x800 --save-dir "$work/save" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
mkdir -p "$work/home"
HOME="$work/home" /usr/games/lbreakout2 >"$work/peer.log" 2>&1 &
peer_pid=$!
pids+=($peer_pid)
sleep "$settle"
for p in $game_pid $peer_pid; do
  if ! kill -0 "$p" 2>/dev/null; then
    echo "idle.sh: a program ended early:" >&2
    tail -n 5 "$work/game.log" "$work/peer.log" >&2
    exit 1
  fi
done

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_kb() { awk '/^VmHWM:/{print $2}' "/proc/$1/status"; }
g0=$(ticks $game_pid)
p0=$(ticks $peer_pid)
sleep "$seconds"
g1=$(ticks $game_pid)
p1=$(ticks $peer_pid)
gm=$(peak_kb $game_pid)
pm=$(peak_kb $peer_pid)
hz=$(getconf CLK_TCK)

awk -v g=$((g1 - g0)) -v p=$((p1 - p0)) -v gm="$gm" -v pm="$pm" -v hz="$hz" -v s="$seconds" 'BEGIN {
  gc = g / hz / s; pc = p / hz / s
  printf "resting for %d s in a 450x800 window under Xvfb\n", s
  printf "%-12s %10s %10s\n", "", "core", "peak MB"
  printf "%-12s %10.3f %10.1f\n", "brickfield", gc, gm / 1024
  printf "%-12s %10.3f %10.1f\n", "lbreakout2", pc, pm / 1024
  cr = pc > 0 ? gc / pc : (gc > 0 ? 99 : 0)
  mr = gm / pm
  printf "cpu ratio %.2f (target <= 1)   memory ratio %.2f (target <= 1.5)\n", cr, mr
  exit (cr <= 1 && mr <= 1.5) ? 0 : 1
}'
