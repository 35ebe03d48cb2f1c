#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each over inputs grown from the
# shipped files: the scene loader from data/scenes, the settings parser from
# tests/fuzz/seeds/settings, the automation script from tests/scripts.
# Fails on the first crash, hang, leak or sanitizer report; the input that
# did it is left in the build folder (crash-*, leak-*, timeout-*).
#
# usage: tools/fuzz.sh [RUNS] [TARGET...]   (RUNS: executions each, default 20000;
#                                            TARGET: scene_loader, settings, script)
# SC_JOBS limits the build's parallel jobs; SC_BUILD_ROOT moves the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20000}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_loader settings script)
root=${SC_BUILD_ROOT:-.}
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSC_FUZZ=ON -DSC_WINDOW=OFF \
  -DSC_TESTS=OFF -DSC_BENCH=OFF >/dev/null
cmake --build "$dir" -j"${SC_JOBS:-$(nproc)}" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for t in "${targets[@]}"; do
  case $t in
    scene_loader) seeds=(data/scenes data/scenes/shared) ;;
    settings) seeds=(tests/fuzz/seeds/settings) ;;
    script) seeds=(tests/scripts) ;;
    *) echo "unknown target $t"; exit 2 ;;
  esac
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  echo "== fuzz_$t: $runs executions"
  abs=()
  for s in "${seeds[@]}"; do abs+=("$PWD/$s"); done
  status=0
  (cd "$dir" && "./fuzz_$t" -runs="$runs" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
     "corpus/$t" "${abs[@]}" >"fuzz_$t.log" 2>&1) || status=$?
  grep -E "^(#[0-9]+ +DONE|Done|stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==ERROR|SUMMARY)" \
    "$dir/fuzz_$t.log" || true
  if [ "$status" != 0 ]; then
    tail -n 40 "$dir/fuzz_$t.log"
    echo "fuzz_$t found a fault (the whole output: $dir/fuzz_$t.log)"
    exit 1
  fi
done
echo "No fault in ${targets[*]}."
