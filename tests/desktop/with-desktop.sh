#!/usr/bin/env bash
# Runs one command on a desktop of its own: a new Xvfb display (1280 x 800) with the openbox
# window manager, and with --a11y a D-Bus session with the accessibility bus, so that Qt
# programs join it. Every test that needs a real screen runs under this, each on its own
# display; the display, the window manager and the bus end with the command.
#   tests/desktop/with-desktop.sh [--a11y] [--size WxH] COMMAND [ARG...]
set -euo pipefail

a11y=0
size=1280x800
while [ $# -gt 0 ]; do
    case "$1" in
        --a11y) a11y=1; shift ;;
        --size) size="$2"; shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--a11y] [--size WxH] COMMAND [ARG...]" >&2; exit 2; }

if [ "$a11y" = 1 ] && [ -z "${VANTORCL_DESKTOP_IN_BUS:-}" ]; then
    # Start over inside a private session bus; the accessibility bus comes up on demand. Its
    # socket lies in the user's runtime directory, so each run gets one of its own: runs side
    # by side would otherwise take over each other's bus.
    runtime=$(mktemp -d)
    set +e
    VANTORCL_DESKTOP_IN_BUS=1 XDG_RUNTIME_DIR=$runtime \
        dbus-run-session -- "$0" --a11y --size "$size" "$@"
    status=$?
    rm -rf "$runtime"
    exit $status
fi

work=$(mktemp -d)
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

# An empty openbox configuration home keeps the user's own settings out of the test.
mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is ready when it has claimed the screen's WM selection.
for _ in $(seq 1 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
    fi
    sleep 0.05
done

export QT_QPA_PLATFORM=xcb
if [ "$a11y" = 1 ]; then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
fi
set +e
"$@"
status=$?
set -e
exit $status
