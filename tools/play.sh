#!/usr/bin/env bash
# Builds the game and opens it in a window (arguments go to the game, e.g.
# --scene scene2 or --show-ad-slots). Builds into SC_BUILD_ROOT/build (default:
# here; SC_BUILD_DIR, the older name, sets the folder itself), with SC_JOBS
# parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SC_BUILD_ROOT:+$SC_BUILD_ROOT/build}
build=${build:-${SC_BUILD_DIR:-build}}
tools/deps.sh build
# Every option the game's build depends on, as tools/test.sh sets its own:
# whichever ran last in a shared folder, the other puts it right.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSC_TESTS=OFF -DSC_BENCH=OFF -DSC_SANITIZE=OFF \
  -DSC_WINDOW=ON -DSC_FUZZ=OFF >/dev/null
cmake --build "$build" -j"${SC_JOBS:-$(nproc)}" --target sitecrew
headless=0
for a in "$@"; do [ "$a" = --headless ] && headless=1; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display here, so no window: run the game headless instead, e.g. $build/sitecrew --headless --scene demo --script tests/scripts/demo.sc" >&2
  exit 1
fi
exec "$build/sitecrew" "$@"
