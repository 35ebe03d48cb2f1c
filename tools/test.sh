#!/usr/bin/env bash
# Builds and runs every test twice: once as released, once under
# AddressSanitizer and UndefinedBehaviorSanitizer (the short monkey, kill
# and twin runs among them); runs each fuzzer briefly; then builds the browser
# version and plays it by touch in headless Chromium (tools/web_test.sh,
# which installs Emscripten, Node.js and Chromium when missing). Fails on any
# failure or sanitizer report. SC_JOBS limits the parallel jobs (default:
# every core); SC_BUILD_ROOT puts the four build folders elsewhere
# (default: here).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test

jobs=${SC_JOBS:-$(nproc)}
root=${SC_BUILD_ROOT:-.}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# intercept_tls_get_addr=0: the leak checker's scan of the GL driver's
# dynamic thread-local storage can read a stale entry and crash at exit.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 300
}

echo "== normal build"
run "$root/build"
echo "== sanitizer build (address, undefined)"
run "$root/build-asan" -DSC_SANITIZE=ON -DSC_BENCH=OFF
echo "== fuzzers (clang, ASan + UBSan; a short run of each)"
SC_BUILD_ROOT="$root" SC_JOBS="$jobs" tools/fuzz.sh 5000
echo "== browser build (Emscripten, headless Chromium)"
BUILD_DIR="$root/build-web" JOBS="$jobs" tools/web_test.sh
echo "All tests passed in both builds and in the browser."
