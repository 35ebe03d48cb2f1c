#!/usr/bin/env bash
# Builds the browser version, serves it on a free 127.0.0.1 port and plays it
# by touch in Debian's headless Chromium (tests/web/browser_test.mjs).
# Exits non-zero when the build or any browser test fails.
#
#   tools/web_test.sh            build and test
#   tools/web_test.sh --measure  also measure download size, time to the
#                                first frame and frame times (tests/web/measure.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."
measure=0
case "${1:-}" in
  "") ;;
  --measure) measure=1 ;;
  *) echo "web_test.sh: unknown option \"$1\" (only --measure)" >&2; exit 2 ;;
esac

# The build folder as tools/web.sh picks it: SC_BUILD_ROOT/build-web, else
# BUILD_DIR (the older name), else build-web.
build=${SC_BUILD_ROOT:+$SC_BUILD_ROOT/build-web}
build=${build:-${BUILD_DIR:-build-web}}
SC_BUILD_ROOT= BUILD_DIR=$build tools/web.sh --build-only

# playwright-core from the npm registry, as package-lock.json pins it (npm ci
# again when the lock file is newer than what is installed), pointed at the
# chromium on PATH (Debian's); it never downloads a browser of its own.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
installed=tests/web/node_modules/.package-lock.json
if [ ! -f tests/web/node_modules/playwright-core/package.json ] || [ tests/web/package-lock.json -nt "$installed" ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
CHROMIUM=${CHROMIUM:-$(command -v chromium || true)}
[ -n "$CHROMIUM" ] || { echo "web_test.sh: no chromium on PATH (tools/deps.sh web installs it)" >&2; exit 1; }
export CHROMIUM

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
python3 -m http.server --bind 127.0.0.1 --directory "$build/web" "$port" >"$build/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/sitecrew.html', timeout=1)" 2>/dev/null && break
  sleep 0.1
done

export SITECREW_URL="http://127.0.0.1:$port/"
export SITECREW_WEB="$build/web"
export SITECREW_SHOTS="$build/shots"
node --test --test-concurrency=1 tests/web/browser_test.mjs
if [ $measure -eq 1 ]; then
  node tests/web/measure.mjs "$build/web"
fi
