#!/usr/bin/env bash
# Runs one command in a Wayland session of its own, under a headless compositor of the common
# desktops: weston's, GNOME's (mutter, on a virtual monitor) or KDE's (kwin_wayland, on a
# virtual output), each 1280 x 800; with --xwayland its X server for X11 clients (DISPLAY is
# set for the command). The compositor ends with the command.
#   tests/desktop/with-wayland.sh [--compositor weston|mutter|kwin] [--xwayland] COMMAND [ARG...]
#
# The whole session lives in namespaces of its own (processes, mounts, network), so that the
# compositor can take no display or socket the run did not give it, and nothing outlives it:
# /tmp is an overlay whose writes vanish with the run, /tmp/.X11-unix is empty, abstract X
# sockets are the run's network's own, and HOME, the runtime directory and the session bus are
# the run's. The command finds the session as a desktop gives it (WAYLAND_DISPLAY, DISPLAY,
# XDG_SESSION_TYPE=wayland; QT_QPA_PLATFORM as the caller set it); Qt programs take it natively with
# QT_QPA_PLATFORM=wayland, or through XWayland with QT_QPA_PLATFORM=xcb.
set -euo pipefail

compositor=weston
xwayland=0
while [ $# -gt 0 ]; do
    case "$1" in
        --compositor) compositor=${2:-}; shift 2 ;;
        --xwayland) xwayland=1; shift ;;
        *) break ;;
    esac
done
case "$compositor" in
    weston | mutter | kwin) ;;
    *) echo "$0: unknown compositor '$compositor'" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || {
    echo "usage: $0 [--compositor weston|mutter|kwin] [--xwayland] COMMAND [ARG...]" >&2
    exit 2
}

# Outside: the namespaces, and the one directory they mount over, removed after.
if [ -z "${VANTORCL_WAYLAND_SCRATCH:-}" ]; then
    scratch=$(mktemp -d)
    trap 'rmdir "$scratch"' EXIT
    user=()
    [ "$(id -u)" -eq 0 ] || user=(--user --map-root-user)
    args=(--compositor "$compositor")
    [ "$xwayland" = 1 ] && args+=(--xwayland)
    set +e
    VANTORCL_WAYLAND_SCRATCH=$scratch unshare "${user[@]}" --pid --fork --mount-proc --mount \
        --net -- "$0" "${args[@]}" "$@"
    status=$?
    set -e
    exit $status
fi

# Inside. The upper layer of /tmp lies in a file system mounted on the scratch directory, which
# the overlay then hides; the run's own directory is a second one mounted there in the overlay.
scratch=$VANTORCL_WAYLAND_SCRATCH
unset VANTORCL_WAYLAND_SCRATCH
mount --make-rprivate /
mount -t tmpfs tmpfs "$scratch"
mkdir "$scratch/upper" "$scratch/work"
mount -t overlay overlay -o "lowerdir=/tmp,upperdir=$scratch/upper,workdir=$scratch/work" /tmp
mount -t tmpfs tmpfs "$scratch"
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
command -v ip >/dev/null && ip link set lo up

run=$scratch
mkdir -m 700 "$run/xdg" "$run/home"
export XDG_RUNTIME_DIR=$run/xdg HOME=$run/home XDG_SESSION_TYPE=wayland
export XDG_CONFIG_HOME=$run/home/.config XDG_DATA_HOME=$run/home/.local/share
export GSETTINGS_BACKEND=memory
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
# Returns once the bus listens.
dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --fork --print-pid >/dev/null

socket=wayland-vantorcl
log=$run/compositor.log

fail() {
    echo "$0: $compositor did not start" >&2
    cat "$log" >&2
    exit 1
}

if [ "$compositor" = weston ]; then
    args=(--backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=800)
    [ "$xwayland" = 1 ] && args+=(--xwayland)
    weston "${args[@]}" >"$log" 2>&1 &
    weston_pid=$!
    # Ready when the socket is there and, with XWayland, once weston says which display it
    # serves (the X server itself starts on the first client).
    ready=0
    for _ in $(seq 1 400); do
        if [ -S "$XDG_RUNTIME_DIR/$socket" ] &&
            { [ "$xwayland" = 0 ] || grep -q 'xserver listening on display' "$log"; }; then
            ready=1
            break
        fi
        kill -0 "$weston_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ "$ready" = 1 ] || fail
    export WAYLAND_DISPLAY=$socket
    if [ "$xwayland" = 1 ]; then
        DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n1)
        export DISPLAY
    fi
    set +e
    "$@"
    status=$?
    set -e
    exit $status
fi

# mutter and kwin_wayland start the command themselves once they are ready (XWayland up and
# managed), with WAYLAND_DISPLAY and DISPLAY set: a script that runs it with this run's
# output (compositors close the descriptors they were given), leaves its status here and
# ends the compositor.
mkfifo "$run/out" "$run/err"
cat "$run/out" &
out_pid=$!
cat "$run/err" >&2 &
err_pid=$!
{
    echo '#!/bin/sh'
    echo 'exec >"$XDG_RUNTIME_DIR/../out" 2>"$XDG_RUNTIME_DIR/../err"'
    printf '%q ' "$@"
    echo
    echo 'echo $? >"$XDG_RUNTIME_DIR/status"'
    echo 'kill "$(cat "$XDG_RUNTIME_DIR/compositor.pid")"'
} >"$run/session"
chmod +x "$run/session"
case "$compositor" in
    mutter)
        args=(--wayland --headless --virtual-monitor 1280x800 --wayland-display="$socket"
            --sm-disable)
        [ "$xwayland" = 1 ] || args+=(--no-x11)
        mutter "${args[@]}" -- "$run/session" >"$log" 2>&1 &
        ;;
    kwin)
        # Debian gives kwin_wayland a file capability (to raise its limits) that an exec
        # fails on where the capability is not in the bounding set (containers): a copy
        # without it runs there as well. kwin's own platform plug-in serves only an
        # executable of that name.
        mkdir "$run/kwin"
        cp "$(command -v kwin_wayland)" "$run/kwin/kwin_wayland"
        args=(--virtual --width 1280 --height 800 --socket "$socket" --no-lockscreen)
        [ "$xwayland" = 1 ] && args+=(--xwayland)
        # kwin is a program of its own, not one under test.
        env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_ACCESSIBILITY -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
            "$run/kwin/kwin_wayland" "${args[@]}" --exit-with-session "$run/session" \
            >"$log" 2>&1 &
        ;;
esac
compositor_pid=$!
echo "$compositor_pid" >"$XDG_RUNTIME_DIR/compositor.pid"
wait "$compositor_pid" || true
# What is left of the run (the bus, anything the command left behind) ends now: it might hold
# the output open. This shell is the first process of the run's own process namespace.
for process in /proc/[0-9]*; do
    process=${process#/proc/}
    case " $$ $out_pid $err_pid " in
        *" $process "*) ;;
        *) kill "$process" 2>/dev/null || true ;;
    esac
done
# Without a status the command never ran, and its output was never opened.
[ -s "$XDG_RUNTIME_DIR/status" ] || fail
# The output, to its end.
wait "$out_pid" "$err_pid" || true
exit "$(cat "$XDG_RUNTIME_DIR/status")"
