#!/usr/bin/env bash
# Runs one command in a Wayland session of its own: weston's headless compositor on a socket
# and a runtime directory of the run's own, and with --xwayland its X server for X11 clients
# (DISPLAY is set for the command). The compositor ends with the command. The command finds
# the session in WAYLAND_DISPLAY; Qt programs take it natively with QT_QPA_PLATFORM=wayland,
# or through XWayland with QT_QPA_PLATFORM=xcb.
#   tests/desktop/with-wayland.sh [--xwayland] COMMAND [ARG...]
set -euo pipefail

xwayland=0
if [ "${1:-}" = --xwayland ]; then
    xwayland=1
    shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--xwayland] COMMAND [ARG...]" >&2; exit 2; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
    [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime
unset DISPLAY
socket=wayland-vantorcl
args=(--backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=800)
[ "$xwayland" = 1 ] && args+=(--xwayland)
weston "${args[@]}" >"$runtime/weston.log" 2>&1 &
weston_pid=$!
# Ready when the socket is there and, with XWayland, once weston says which display it
# serves (the X server itself starts on the first client).
ready=0
for _ in $(seq 1 200); do
    if [ -S "$runtime/$socket" ] &&
        { [ "$xwayland" = 0 ] || grep -q 'xserver listening on display' "$runtime/weston.log"; }; then
        ready=1
        break
    fi
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.05
done
if [ "$ready" != 1 ]; then
    echo "$0: weston did not start" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi
export WAYLAND_DISPLAY=$socket
if [ "$xwayland" = 1 ]; then
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log" | head -n1)
    export DISPLAY
fi

set +e
"$@"
status=$?
set -e
exit $status
