#!/usr/bin/env bash
# Measures the game in its window beside a bare SDL2 program (bench/bare_sdl.cpp):
# start to the first presented frame, peak memory on the main menu and on the
# busiest scene, time per frame of the busiest scene, and the size of the
# executable and its assets; and the whole frame (CPU a frame of the main
# thread and of the whole process, the GL driver's threads included) of
# every scene beside a floor program on the same driver (bench/floor_gl.cpp,
# one full-screen opaque textured quad a frame). Builds nothing: give it a
# build directory made with SC_WINDOW=ON and SC_BENCH=ON (a Release or
# RelWithDebInfo build).
#
# usage: bench/window_measure.sh BUILD_DIR [--runs N] [--driver offscreen|xvfb]
#                                [--frames N] [--scene NAME] [--scenes A,B,..]
#                                [--before OTHER_BUILD_DIR]
#   --runs N      rounds; each runs the bare program and the game on both
#                 scenes once, interleaved so a busy machine hurts them alike (5)
#   --driver      SDL's off-screen video driver (default) or an X server of
#                 its own under Xvfb (xvfb-run, from tools/deps.sh test)
#   --frames N    frames each program presents before it quits (300)
#   --scene NAME  the busiest scene (scene2)
#   --scenes LIST the scenes measured against the floor (every scene in data/scenes)
#   --before DIR  another build's game (DIR/sitecrew) run in the same rounds,
#                 each right after this one's, and set side by side (repeatable)
# Sound goes to OpenAL Soft's null backend (no sound device needed).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -lt 1 ] || [ "${1:0:1}" = "-" ]; then
  sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
build="$(cd "$1" && pwd)"
shift
driver=offscreen
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --driver) driver="${2:?--driver needs a value}"; shift 2 ;;
    --before) args+=("$1" "$(cd "${2:?--before needs a value}" && pwd)"); shift 2 ;;
    --runs|--frames|--scene|--scenes) args+=("$1" "${2:?$1 needs a value}"); shift 2 ;;
    *) echo "window_measure: unknown option \"$1\"" >&2; exit 2 ;;
  esac
done
for exe in sitecrew bare_sdl floor_gl; do
  if [ ! -x "$build/$exe" ]; then
    echo "window_measure: no $build/$exe; build with -DSC_WINDOW=ON -DSC_BENCH=ON first" >&2
    exit 1
  fi
done

export ALSOFT_DRIVERS=null
case "$driver" in
  offscreen)
    export SDL_VIDEODRIVER=offscreen
    exec python3 "$here/window_measure.py" "$build" --driver offscreen "${args[@]}" ;;
  xvfb)
    command -v xvfb-run >/dev/null || { echo "window_measure: no xvfb-run (tools/deps.sh test installs it)" >&2; exit 1; }
    unset SDL_VIDEODRIVER
    exec xvfb-run -a -s "-screen 0 1920x1080x24" python3 "$here/window_measure.py" "$build" --driver xvfb "${args[@]}" ;;
  *) echo "window_measure: --driver is offscreen or xvfb, not \"$driver\"" >&2; exit 2 ;;
esac
