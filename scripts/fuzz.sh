#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz/) and runs
# each for SECONDS (default 60), one after the other, or all at once with
# FUZZ_PARALLEL=1 (each on a core of its own). Each target grows its own
# corpus in build-fuzz/corpus/NAME from the seeds (the shipped files and
# fuzz/seeds/); a finding is written to build-fuzz/findings/ and stops the run
# with exit code 1. After each target its rate is printed (executions a second).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: level layout tables
# config atlas particles save host zip; default all)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(level layout tables config atlas particles save host zip)
./scripts/install-deps.sh --fuzz
jobs=$(nproc 2>/dev/null || echo 2)
dir=build-fuzz
# Only what the targets link is built: no tests, benchmarks or tools.
CC=clang CXX=clang++ ./scripts/configure.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBF_FUZZ=ON -DBF_WERROR=ON \
  -DBF_BUILD_TESTS=OFF -DBF_BUILD_BENCH=OFF -DBF_BUILD_TOOLS=OFF
cmake --build "$dir" -j "$jobs" --target fuzz

# Seeds: the shipped files each target reads, in the shape its input takes.
seeds="$dir/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{level,layout,tables,config,atlas,particles}
for n in 1 2 3 5 8 13 21 34 55 89 144 233 300; do
  [ -f "assets/data/$n.json" ] && cp "assets/data/$n.json" "$seeds/level/"
done
cp assets/res/csb/*.csb "$seeds/layout/"
# A tables input starts with the table (0 texts, 1 font names, 2 font sizes) and the language.
i=0
for t in Language FontName FontSize; do
  { printf "\\x0$i\\x02"; cat "assets/Language/$t.csv"; } >"$seeds/tables/$t"
  i=$((i + 1))
done
cp assets/data/Config.json "$seeds/config/"
cp assets/img/img.plist "$seeds/atlas/"
cp assets/plist/*.plist "$seeds/particles/"
declare -A seed_dir=([save]=fuzz/seeds/save [host]=fuzz/seeds/host [zip]=fuzz/seeds/zip)
declare -A max_len=([level]=16384 [layout]=100000 [tables]=16384 [config]=1024 [atlas]=8192
                    [particles]=4096 [save]=65536 [host]=128 [zip]=65536)
# Host scripts and configurations are short: long ones from the start, not grown into.
# The targets that build the game's scenes run without two of libFuzzer's
# per-input costs. Its leak check after an input that allocates more than it
# frees: the game keeps caches and sweeps its weak tables lazily, so nearly
# every input would be run again under LeakSanitizer (libFuzzer gives that up
# itself after 1000 inputs); leaks still show at each process's exit and in
# scripts/soak.sh. And the entropic schedule's bookkeeping of every feature an
# input reaches, which for a scene is a third of the time.
scene="-detect_leaks=0 -entropic=0"
declare -A extra=([host]="-len_control=0 $scene" [config]="-len_control=0 $scene" [tables]="$scene"
                  [level]="$scene")

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$dir/findings"
# The rate a finished target ran at, from libFuzzer's final statistics.
rate() {
  local log="$dir/fuzz-$1.log" execs per
  execs=$(grep -E "^stat::number_of_executed_units" "$log" | awk '{print $2}' | tail -1)
  per=$(grep -E "^stat::average_exec_per_sec" "$log" | awk '{print $2}' | tail -1)
  echo "   fuzz_$1: ${per:-?} execs/s (${execs:-?} inputs in ${seconds}s), corpus $(ls "$dir/corpus/$1" | wc -l) inputs"
}
run() {
  local t=$1 corpus="$dir/corpus/$1" dict=()
  mkdir -p "$corpus"
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  # stdout (the game's own chatter) is closed; libFuzzer reports on stderr.
  local cmd=("$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=30
             -rss_limit_mb=3072 -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$dir/findings/$t-"
             "${dict[@]}" ${extra[$t]:-} "$corpus" "${seed_dir[$t]:-$seeds/$t}")
  echo "== fuzz_$t for ${seconds}s: ${cmd[*]}"
  "${cmd[@]}" 2>"$dir/fuzz-$t.log"
}
for t in "${targets[@]}"; do
  [ -n "${max_len[$t]:-}" ] || { echo "fuzz.sh: no target '$t'"; exit 2; }
done
failed=()
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  declare -A pids=()
  for t in "${targets[@]}"; do run "$t" & pids[$t]=$!; done
  for t in "${targets[@]}"; do wait "${pids[$t]}" || failed+=("$t"); done
  for t in "${targets[@]}"; do rate "$t"; done
else
  for t in "${targets[@]}"; do
    run "$t" || { failed+=("$t"); break; }
    rate "$t"
  done
fi
for t in "${failed[@]}"; do
  tail -60 "$dir/fuzz-$t.log"
  echo "fuzz.sh: fuzz_$t found a problem (see $dir/findings/)"
done
[ ${#failed[@]} -eq 0 ]
