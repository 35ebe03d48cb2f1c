#!/usr/bin/env bash
# Builds the game and opens it in a window (arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSC_TESTS=OFF -DSC_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target sitecrew
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  echo "No display here: run the game headless, e.g. build/sitecrew --headless --script tests/scripts/demo.sc"
  exit 1
fi
exec build/sitecrew "$@"
