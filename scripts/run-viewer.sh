#!/usr/bin/env bash
# Builds the viewer and opens it on the bundled sample data (copied beside the executable).
# Without a display it runs on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target vantorcl

viewer=build/src/app/vantorcl
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ "$(uname)" != Linux ]; then
    exec "$viewer"
fi
echo "No display: starting the viewer on a virtual X server (xvfb-run)."
exec xvfb-run -a -s "-screen 0 1280x800x24" "$viewer"
