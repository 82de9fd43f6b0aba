#!/usr/bin/env bash
# The game's share of a core and peak memory in a 450 x 800 window, side by
# side with LBreakout2 (Debian's peer brick breaker) in one Xvfb display, in
# one run, three ways:
#   home   the game resting on its home screen, the peer on its menu;
#   play   level 5 in play (a round the test autopilot recorded, replayed in the
#          window at its pace), the peer in play (a level started, its ball
#          fired again whenever it is lost);
#   won    the game resting on level 1's won dialog (its rays turning), the
#          peer in play as before.
# Prints a table (docs/performance.md keeps the last one) and the game's
# figures over the peer's. Run by hand (CI does not); installs lbreakout2,
# Xvfb and xdotool when they are missing.
#
# usage: bench/idle.sh [SECONDS]   (default 20 s of measuring each way, after a few to settle)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
settle=5
game=build/desktop/brickfield
runs=build/bench/idle/bench_idle_runs
for f in "$game" "$runs"; do
  if [ ! -x "$f" ]; then
    echo "idle.sh: build the game and its tests first (./scripts/test.sh or cmake --build build)" >&2
    exit 2
  fi
done

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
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

# The recorded rounds: long enough to settle and measure.
won_at=$("$runs" "$work" $((seconds + settle + 5)) 2>/dev/null | awk '/^won after/ {print $3}')
[ -n "$won_at" ] || { echo "idle.sh: could not record the rounds" >&2; exit 1; }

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

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_kb() { awk '/^VmHWM:/{print $2}' "/proc/$1/status"; }
alive() {
  for p in "$@"; do
    if ! kill -0 "$p" 2>/dev/null; then
      echo "idle.sh: a program ended early:" >&2
      tail -n 5 "$work"/*.log >&2
      exit 1
    fi
  done
}
# The game's window beside the peer's (at the origin), so neither covers the other.
place() {
  local wid=""
  for _ in $(seq 50); do
    wid=$(xdotool search --pid "$1" 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] && xdotool windowmove "$wid" 700 0
}

# The peer: its menu first, the same process in play afterwards (clicks at its
# menu entries: Local Game, Start Original Set).
mkdir -p "$work/home"
HOME="$work/home" /usr/games/lbreakout2 >"$work/peer.log" 2>&1 &
peer=$!
pids+=($peer)

results=()
# measure NAME GAME_PID: both processes' share of a core over the next $seconds.
measure() {
  alive "$2" "$peer"
  local g0 p0 g1 p1
  g0=$(ticks "$2")
  p0=$(ticks "$peer")
  sleep "$seconds"
  alive "$2" "$peer"
  g1=$(ticks "$2")
  p1=$(ticks "$peer")
  results+=("$1 $((g1 - g0)) $((p1 - p0)) $(peak_kb "$2") $(peak_kb "$peer")")
}

"$game" --size 450x800 --save-dir "$work/save" >"$work/game-home.log" 2>&1 &
home=$!
pids+=($home)
place "$home"
sleep "$settle"
measure home "$home"
kill "$home"

# The peer's level, and a loop that fires its ball again whenever one is lost.
xdotool mousemove 181 270 click 1
sleep 1
xdotool mousemove 181 279 click 1
sleep 2
(while true; do xdotool mousemove 320 400 click 1 >/dev/null 2>&1; sleep 1; done) &
pids+=($!)

"$game" --size 450x800 --replay "$work/play.replay" >"$work/game-play.log" 2>&1 &
play=$!
pids+=($play)
place "$play"
sleep "$settle"
measure play "$play"
kill "$play"

"$game" --size 450x800 --replay "$work/won.replay" >"$work/game-won.log" 2>&1 &
won=$!
pids+=($won)
place "$won"
# The win, then the dialog's stars and buttons land.
sleep "$(awk -v w="$won_at" -v s="$settle" 'BEGIN {print w + s}')"
measure won "$won"

hz=$(getconf CLK_TCK)
printf '%s\n' "${results[@]}" | awk -v hz="$hz" -v s="$seconds" '
  BEGIN {
    printf "%d s each in a 450x800 window under Xvfb (share of a core, peak MB)\n", s
    printf "%-6s %12s %12s %10s %10s %10s\n", "", "brickfield", "lbreakout2", "cpu ratio", "game MB", "peer MB"
    ok = 1
  }
  {
    gc = $2 / hz / s; pc = $3 / hz / s
    r = pc > 0 ? gc / pc : (gc > 0 ? 99 : 0)
    printf "%-6s %12.3f %12.3f %10.2f %10.1f %10.1f\n", $1, gc, pc, r, $4 / 1024, $5 / 1024
    if ($1 == "home" && (r > 1 || $4 / $5 > 1.5)) ok = 0
    if ($1 == "play" && r > 1) ok = 0
    if ($1 == "won" && gc > 0.05) ok = 0
  }
  END {
    print "targets: home cpu <= 1x and memory <= 1.5x the peer; play cpu <= 1x; won <= 0.05 of a core"
    exit ok ? 0 : 1
  }'
