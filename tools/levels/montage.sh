#!/bin/sh
# Draws all fifteen built-in levels side by side into one picture, for level authors.
# usage: tools/levels/montage.sh [BUILD_DIR] [OUT.png]   (defaults: build, levels.png)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
out=${2:-levels.png}
tool="$build/delvaro-map"
[ -x "$tool" ] || { echo "montage: $tool is missing; build first" >&2; exit 1; }
command -v montage >/dev/null || { echo "montage: ImageMagick's montage is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=""
for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
    "$tool" png "$root/assets/levels/level$n.txt" "$work/level$n.png"
    pictures="$pictures $work/level$n.png"
done
# Five levels a row, each at a third of its size, named under the picture.
# shellcheck disable=SC2086
montage $pictures -resize 600x400 -tile 5x3 -geometry +8+8 -background '#202020' \
    -font DejaVu-Sans -fill white -pointsize 22 -set label '%t' "$out"
echo "$out"
