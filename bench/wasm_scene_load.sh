#!/usr/bin/env bash
# Builds bench/wasm_scene_load.cpp against a browser build's libraries
# (tools/web.sh makes them) and runs it in node, on the scene data of the
# source folder that build was made from: each shipped scene's change, in
# WebAssembly, unslowed (Chromium's 6x slowdown multiplies these figures),
# each scene in a process of its own, so that its first load is a cold one.
#
#   bench/wasm_scene_load.sh [BUILD_WEB] [REPETITIONS]
#
# BUILD_WEB defaults to build-web; the program goes to BUILD_WEB/wasm_scene_load.js.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build-web}" && pwd)
reps=${2:-51}
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
out="$build/wasm_scene_load.js"
export NODE_PATH=/usr/share/nodejs  # the toolchain's optimiser needs Debian's node modules
if [ ! -f "$out" ] || [ "$here/bench/wasm_scene_load.cpp" -nt "$out" ] || [ "$build/libsc_app.a" -nt "$out" ]; then
  # compiled as the game is (platform/web/CMakeLists.txt: its shims, exceptions, -O3)
  em++ -std=c++20 -O3 -DNDEBUG -fexceptions -fcoroutines-ts -Wno-deprecated-experimental-coroutine \
    -I"$src/platform/web/compat" -I"$src" -I"$build/web-include" \
    "$here/bench/wasm_scene_load.cpp" \
    "$build/libsc_app.a" "$build/libsc_game.a" "$build/libsc_ads.a" "$build/libsc_core.a" \
    "$build/libsc_engine.a" "$build/libsc_base.a" \
    -fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -o "$out"
fi
printf '%-10s %8s %8s %8s %8s\n' scene objects first median fastest
for scene in "$src"/data/scenes/*.json; do
  node --no-experimental-fetch "$out" "$reps" "$(basename "$scene" .json)"  # its wasm from the file, not by fetch
done
