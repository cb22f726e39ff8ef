#!/usr/bin/env bash
# Draws the screenshot of the real program: the viewer, started from a program directory of
# its own holding the sample data, on a desktop of its own (Xvfb with openbox, through
# tests/desktop/with-desktop.sh), with the pointer resting over the list's second column and
# the third row selected; the window is saved with the frame openbox draws around it.
#   tools/screenshot/take-screenshot.sh VIEWER GRABBER OUTPUT.png
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 VIEWER GRABBER OUTPUT.png" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ -z "${VANTORCL_SCREENSHOT_ON_DESKTOP:-}" ]; then
    export VANTORCL_SCREENSHOT_ON_DESKTOP=1
    exec "$root/tests/desktop/with-desktop.sh" "$0" "$@"
fi

viewer=$1 grabber=$2 output=$3
dir=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$dir"' EXIT
cp "$viewer" "$dir/vantorcl"
cp "$root/sample/romdb.dat" "$root/sample/rominfo.dat" "$root/sample/vantorcl.ini" "$dir/"
"$dir/vantorcl" &
pid=$!

window=$(xdotool search --sync --onlyvisible --name '^Vantor compatibility List Version ' | head -n1)
# Framed: the window manager has drawn its frame and said how wide it is.
for _ in $(seq 1 200); do
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
    [ -n "$extents" ] && break
    sleep 0.05
done
[ -n "$extents" ] || { echo "the window was never framed" >&2; exit 1; }
IFS=', ' read -r left right top bottom <<<"$extents"
info=$(xwininfo -id "$window")
value() { sed -n "s/^ *$1: *//p" <<<"$info"; }
x=$(value 'Absolute upper-left X') y=$(value 'Absolute upper-left Y')
width=$(value Width) height=$(value Height)

# The third row, a little right of the middle of the MicroCode column, as a user would point
# at it: the click selects the row, the resting pointer fills the status bar's panels.
xdotool mousemove --window "$window" 285 75 click 1
xdotool mousemove --window "$window" 287 75

"$grabber" "$output" $((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))
echo "wrote $output"
