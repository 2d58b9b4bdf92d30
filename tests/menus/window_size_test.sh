#!/usr/bin/env bash
# The program opens its window at --size, headless, and lays out for the window's shape: the
# picture it saves is the shape's design area.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VELLUMARK_DATA_DIR="$dir/data"
# PNG width and height: big-endian words at bytes 16 and 20.
dims() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
check() {
    "$game" --size "$1" --frames 3 --screenshot "$dir/shot.png" >/dev/null 2>&1
    got=$(dims "$dir/shot.png")
    [ "$got" = "$2" ] || { echo "--size $1 drew $got, not $2"; exit 1; }
}
check 360x640 720x1280
check 768x1024 960x1280
check 1024x768 1440x1080
check 1280x720 1920x1080
# The table has only its landscape layout so far: whole, with bars, on a phone.
"$game" --size 360x640 --seats human,hard --frames 3 --screenshot "$dir/table.png" >/dev/null 2>&1
[ "$(dims "$dir/table.png")" = 1920x1080 ] || { echo "the table was not drawn in its landscape area"; exit 1; }
for bad in 12x 0x640 640 99999x100 36Ox640; do
    if "$game" --size "$bad" --frames 1 >/dev/null 2>&1; then echo "--size $bad was taken"; exit 1; fi
done
echo ok
