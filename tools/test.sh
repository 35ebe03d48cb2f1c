#!/usr/bin/env bash
# Builds and runs every test: once as released, once under AddressSanitizer
# and UndefinedBehaviorSanitizer (the short monkey, kill and twin runs among
# them); runs each fuzzer briefly; builds the browser version and plays it by
# touch in headless Chromium (tools/web_test.sh); and after each build's
# tests, the tests that listen to the sound mixer in real time, ahead of the
# niced builds and tests beside them. Fails on any failure, on a sanitizer
# report and on a test run that finds no tests.
#
# The four builds go on side by side, each with its own log in
# SC_BUILD_ROOT/test-logs/ (here by default); a stage's log is printed whole when it ends, and the
# command ends with a table of the stages' times.
#
# tools/test.sh --quick builds the normal build alone and runs its unit tier
# (the seconds-long tests), for the loop while working.
#
# SC_JOBS sets the parallel jobs of each build and test run (default: every
# core); SC_BUILD_ROOT puts the build folders elsewhere (default: here).
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = --quick ] && quick=1
# Both lists first: the stages below run side by side, and two package
# installs cannot.
tools/deps.sh test
[ $quick -eq 1 ] || tools/deps.sh web

jobs=${SC_JOBS:-$(nproc)}
root=${SC_BUILD_ROOT:-.}
logs="$root/test-logs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# intercept_tls_get_addr=0: the leak checker's scan of the GL driver's
# dynamic thread-local storage can read a stale entry and crash at exit.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Every option the tests need is set here, so a folder that tools/play.sh
# configured (no tests, no benchmarks) is put right rather than reused as it is.
configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSC_TESTS=ON -DSC_WINDOW=ON -DSC_FUZZ=OFF "$@" >/dev/null
}
# Builds yield the processor to the tests running beside them (some of which
# play in real time): the tests' waits are never the ones made longer.
build() { nice -n 10 cmake --build "$1" -j"$jobs"; }
# Every test but the real-time ones; no tests found is a failure. They too
# yield the processor to the real-time tests running beside them.
check() { nice -n 5 ctest --test-dir "$1" -j"$jobs" --output-on-failure --timeout 300 --no-tests=error -LE realtime; }
# The sound mixer heard in real time, one test at a time, ahead of everything
# else on the machine (the rest runs niced).
realtime() { ctest --test-dir "$1" --output-on-failure --timeout 300 --no-tests=error -L realtime; }

# A stage: one command, its output in its own log, printed whole when it
# ends (one stage at a time), its start, time and status kept for the table.
stage() {
  local name=$1; shift
  local start=$SECONDS status=0
  echo "== $name: started at $start s (log: $logs/$name.log)"
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  local took=$((SECONDS - start)) word=passed
  [ $status -eq 0 ] || word="FAILED (exit $status)"
  {
    flock 9
    echo "== $name"
    cat "$logs/$name.log"
    echo "== $name: $word in $took s (from $start s to $SECONDS s)"
    printf '%s %s %s %s\n' "$name" "$start" "$took" "$word" >>"$logs/stages"
  } 9>>"$logs/.print"
  return $status
}

normal_build() { configure "$normal" -DSC_SANITIZE=OFF -DSC_BENCH=ON && build "$normal"; }
# The sanitizers' build optimises less and keeps only line tables for its
# reports' stack traces: it compiles in about half the time, and its tests
# run about as fast (most of their time is the GL driver's).
asan_build() {
  configure "$asan" -DSC_SANITIZE=ON -DSC_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" &&
    build "$asan"
}
fuzz() { SC_BUILD_ROOT="$root" SC_JOBS="$jobs" nice -n 10 tools/fuzz.sh 5000; }
web_build() { SC_BUILD_ROOT="$root" SC_JOBS="$jobs" nice -n 10 tools/web.sh --build-only; }
browser() { SC_BUILD_ROOT="$root" SC_JOBS="$jobs" nice -n 5 tools/web_test.sh; }

normal="$root/build" asan="$root/build-asan" web="$root/build-web"
if [ $quick -eq 1 ]; then
  normal_build
  ctest --test-dir "$normal" -j"$jobs" --output-on-failure --timeout 300 --no-tests=error -L unit
  exit
fi
rm -rf "$logs"
mkdir -p "$logs"
SECONDS=0
# Four chains side by side: each goes on to its tests once its build is made.
pids=()
{ stage normal-build normal_build && stage normal-tests check "$normal" && stage realtime-tests realtime "$normal"; } &
pids+=($!)
{ stage asan-build asan_build && stage asan-tests check "$asan" && stage asan-realtime realtime "$asan"; } &
pids+=($!)
{ stage fuzz fuzz; } &
pids+=($!)
{ stage web-build web_build && stage browser-tests browser; } &
pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done

echo
echo "Stage times (seconds since the start; $(nproc) cores, $jobs jobs a stage):"
printf '  %-16s %7s %7s  %s\n' stage start took result
sort -n -k2 "$logs/stages" | while read -r name start took word; do
  printf '  %-16s %7s %7s  %s\n' "$name" "$start" "$took" "$word"
done
printf '  %-16s %7s %7s\n' total 0 "$SECONDS"
if [ $failed -ne 0 ]; then
  echo "Some stage failed (its log above, and in $logs/)."
  exit 1
fi
echo "All tests passed in both builds and in the browser."
