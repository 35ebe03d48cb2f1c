#!/usr/bin/env bash
# Renders the artwork sources (SVG) to PNG textures at their 1080p size.
#
#   tools/make_textures.sh SRC_DIR OUT_DIR
#
# SRC_DIR holds NAME.svg files and sizes.txt with one line per image:
#   NAME WIDTH_UNITS HEIGHT_UNITS
# The 1080p view is 10 units high, so one unit is 108 pixels; every PNG is
# rendered at round(units * 108) pixels.  All SVGs are checked first
# (tools/check_svg.py); any problem, a missing or unlisted file, or a failed
# render stops the script with a message naming the file and a non-zero exit.
# PNGs newer than their SVG and the size table are kept (FORCE=1 re-renders
# all).  Renders run in parallel (SC_JOBS, or the older JOBS; default: number of CPUs).
set -euo pipefail

PX_PER_UNIT=108
me=$(basename "$0")
here=$(cd "$(dirname "$0")" && pwd)

die() { echo "$me: error: $*" >&2; exit 1; }

[ $# -eq 2 ] || { echo "usage: $me SRC_DIR OUT_DIR" >&2; exit 2; }
src=${1%/}
out=${2%/}

command -v rsvg-convert >/dev/null 2>&1 || die "rsvg-convert not found (install the Debian package librsvg2-bin)"
command -v python3 >/dev/null 2>&1 || die "python3 not found (install the Debian package python3)"
[ -f "$here/check_svg.py" ] || die "missing $here/check_svg.py"
[ -d "$src" ] || die "source directory '$src' does not exist"
sizes="$src/sizes.txt"
[ -f "$sizes" ] || die "size table '$sizes' does not exist"
mkdir -p "$out" || die "cannot create output directory '$out'"

shopt -s nullglob
svgs=("$src"/*.svg)
shopt -u nullglob
[ ${#svgs[@]} -gt 0 ] || die "no .svg files in '$src'"

# 1. Validate every source and the size table in one go.
python3 "$here/check_svg.py" --sizes "$sizes" "${svgs[@]}" \
    || die "artwork check failed (see the lines above)"

# 2. Every name in the table must have its SVG.
missing=0
while read -r name _; do
    [ -f "$src/$name.svg" ] || { echo "$me: error: $sizes lists '$name' but $src/$name.svg is missing" >&2; missing=1; }
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$sizes")
[ $missing -eq 0 ] || exit 1

# 3. Work list: name width_px height_px, skipping up-to-date PNGs.
jobs_file=$(mktemp)
trap 'rm -f "$jobs_file"' EXIT
sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$sizes" | \
    awk -v k=$PX_PER_UNIT '{ printf "%s %d %d\n", $1, int($2 * k + 0.5), int($3 * k + 0.5) }' | \
    while read -r name w h; do
        png="$out/$name.png"
        if [ "${FORCE:-0}" != 1 ] && [ -f "$png" ] && [ "$png" -nt "$src/$name.svg" ] && [ "$png" -nt "$sizes" ]; then
            continue
        fi
        echo "$name $w $h"
    done > "$jobs_file"

# A PNG of a picture that has left the table goes too: the output folder
# is shipped whole (the browser's package).
shopt -s nullglob
for png in "$out"/*.png; do
    name=$(basename "$png" .png)
    grep -q "^$name[[:space:]]" <(sed -e 's/#.*//' "$sizes") || rm -f "$png"
done
shopt -u nullglob

todo=$(wc -l < "$jobs_file")
if [ "$todo" -eq 0 ]; then
    echo "$me: all ${#svgs[@]} textures up to date in $out"
    exit 0
fi

# 4. Render in parallel; each render writes a temporary file and renames it,
#    so a failure never leaves a half-written PNG behind.
njobs=${SC_JOBS:-${JOBS:-$(nproc 2>/dev/null || echo 2)}}
export src out me
if ! xargs -P "$njobs" -n 3 sh -c '
    name=$1 w=$2 h=$3
    tmp="$out/.$name.png.tmp"
    if rsvg-convert -f png -w "$w" -h "$h" -o "$tmp" "$src/$name.svg" 2>"$tmp.err" && [ -s "$tmp" ]; then
        mv -f "$tmp" "$out/$name.png"; rm -f "$tmp.err"
    else
        echo "$me: error: rendering $src/$name.svg failed: $(cat "$tmp.err" 2>/dev/null)" >&2
        rm -f "$tmp" "$tmp.err"; exit 1
    fi' sh < "$jobs_file"; then
    die "some textures could not be rendered (see the lines above)"
fi
echo "$me: rendered $todo of ${#svgs[@]} textures into $out"
