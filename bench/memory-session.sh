#!/usr/bin/env bash
# The viewer's resident memory through a long session of use (bench/gui/memory_session.cpp):
# built in the default preset (build/), run on a desktop of its own (Xvfb and openbox, with the
# accessibility bus, so that Qt's bridge to it is on as under a screen reader), for 300 s
# unless told otherwise. It prints the resident size after the first load, at every power of
# two of rounds, and at the end with the peak. Run by hand:
#     bench/memory-session.sh [--wm NAME] [--rows N] [--seconds S] [--rounds N]
#                             [--no-screen-reader]
set -euo pipefail
cd "$(dirname "$0")/.."

wm=openbox
if [ "${1:-}" = --wm ]; then
    wm=$2
    shift 2
fi
[ -d build ] || cmake --preset default >/dev/null
cmake --build --preset default --target vantorcl_memory_session >/dev/null
exec tests/desktop/with-desktop.sh --wm "$wm" --a11y build/bench/gui/vantorcl_memory_session "$@"
