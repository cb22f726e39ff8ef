#!/usr/bin/env bash
# Builds the viewer and opens it on the bundled sample data (copied beside the executable).
# Without a display it runs on a virtual X server. Installs only the Debian packages that
# this needs (scripts/install-deps.sh viewer, and display without a display).
set -euo pipefail
cd "$(dirname "$0")/.."

have_display=0
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ "$(uname)" != Linux ]; then
    have_display=1
fi

if [ $have_display -eq 1 ]; then
    scripts/install-deps.sh viewer
else
    scripts/install-deps.sh viewer display
fi
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target vantorcl

viewer=build/src/app/vantorcl
if [ $have_display -eq 1 ]; then
    exec "$viewer"
fi
echo "No display: starting the viewer on a virtual X server (xvfb-run)."
# Said from inside, where xvfb-run has chosen the display and its authority file.
exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    echo "The virtual display is DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY: a program started with"
    echo "those sees the viewer (xwd -root from x11-apps takes a screenshot). Ctrl+C ends it."
    exec "$1"' run-viewer "$viewer"
