#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, if any
# is missing. Usage: tools/deps.sh [build|test|web]
set -euo pipefail

packages=(
  cmake g++ make pkg-config python3
  nlohmann-json3-dev libstb-dev
  libsdl2-dev libgles-dev libegl-dev libopenal-dev
  librsvg2-bin espeak-ng sox vorbis-tools fonts-sil-andika
)
case "${1:-build}" in
  # clang and its runtime (libFuzzer, sanitizers) for tools/fuzz.sh.
  test) packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev) ;;
  # A Node.js that bundles its own npm conflicts with Debian's npm package.
  # fonttools cuts the font down to the glyphs the texts use.
  web) packages+=(emscripten nodejs chromium fonttools)
       command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
