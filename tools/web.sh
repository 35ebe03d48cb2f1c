#!/usr/bin/env bash
# Builds the browser version of the game and serves it.
#
#   tools/web.sh [--build-only] [--port N] [--host ADDR]
#
# Builds with Debian's Emscripten into SC_BUILD_ROOT/build-web (default: here;
# BUILD_DIR, the older name, sets the folder itself), with SC_JOBS parallel
# jobs (default: every core; JOBS, the older name), and serves its web/ on
# http://127.0.0.1:8080/sitecrew.html. To try it on a phone on the same
# network, serve on all interfaces: tools/web.sh --host 0.0.0.0 and open
# http://<this machine's address>:8080/sitecrew.html on the phone.
# "?scene=NAME" in the address starts another scene.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=8080
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port=${2:?--port needs a value}; shift ;;
    --host) host=${2:?--host needs a value}; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option \"$1\"" >&2; exit 2 ;;
  esac
  shift
done

tools/deps.sh web
build=${SC_BUILD_ROOT:+$SC_BUILD_ROOT/build-web}
build=${build:-${BUILD_DIR:-build-web}}
# The toolchain's optimiser needs Debian's node modules. The host's
# /usr/include must not reach the cross compiler, so the header-only
# libraries (nlohmann_json, stb) come through a private include folder that
# platform/web/cmake makes in the build folder.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DSC_TESTS=OFF -DSC_BENCH=OFF -DSC_WINDOW=OFF \
  -Dnlohmann_json_DIR="$PWD/platform/web/cmake" >/dev/null
cmake --build "$build" -j"${SC_JOBS:-${JOBS:-$(nproc)}}"

out="$build/web"
for f in sitecrew.html sitecrew.js sitecrew.wasm sitecrew.data sitecrew.data.js sitecrew.webmanifest sw.js icon-192.png icon-512.png; do
  [ -f "$out/$f" ] || { echo "web.sh: the build made no $out/$f" >&2; exit 1; }
done
[ $build_only -eq 1 ] && exit 0

echo "Serving the game on http://$host:$port/sitecrew.html (Ctrl-C stops)"
exec python3 -m http.server --bind "$host" --directory "$out" "$port"
