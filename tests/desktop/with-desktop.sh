#!/usr/bin/env bash
# Runs one command on a desktop of its own: a new Xvfb display (1280 x 800) with a window
# manager, and with --a11y the accessibility bus, so that Qt programs join it. Every test that
# needs a real screen runs under this, each on its own display; the display, the window
# manager and the buses end with the command.
#   tests/desktop/with-desktop.sh [--wm NAME] [--a11y] [--size WxH] COMMAND [ARG...]
# NAME is one of openbox (the default), mutter, kwin, xfwm4, metacity, icewm; the variable
# VANTORCL_DESKTOP_WM names one too, for runs whose command line is fixed (test discovery).
# The command finds the manager's name in VANTORCL_DESKTOP_WM.
set -euo pipefail

a11y=0
size=1280x800
wm=${VANTORCL_DESKTOP_WM:-openbox}
while [ $# -gt 0 ]; do
    case "$1" in
        --a11y) a11y=1; shift ;;
        --size) size="$2"; shift 2 ;;
        --wm) wm="$2"; shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || {
    echo "usage: $0 [--wm NAME] [--a11y] [--size WxH] COMMAND [ARG...]" >&2
    exit 2
}
case "$wm" in
    openbox | mutter | kwin | xfwm4 | metacity | icewm) ;;
    *) echo "$0: unknown window manager '$wm'" >&2; exit 2 ;;
esac
export VANTORCL_DESKTOP_WM=$wm

# mutter, kwin and xfwm4 (for its settings) talk to a session bus, the accessibility bus comes
# up on one: start over
# inside a private session bus. Its socket lies in the user's runtime directory, so each run
# gets one of its own: runs side by side would otherwise take over each other's bus.
needs_bus=$a11y
case "$wm" in mutter | kwin | xfwm4) needs_bus=1 ;; esac
if [ "$needs_bus" = 1 ] && [ -z "${VANTORCL_DESKTOP_IN_BUS:-}" ]; then
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    args=(--wm "$wm" --size "$size")
    [ "$a11y" = 1 ] && args+=(--a11y)
    set +e
    VANTORCL_DESKTOP_IN_BUS=1 XDG_RUNTIME_DIR=$runtime \
        dbus-run-session -- "$0" "${args[@]}" "$@"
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
# Services the bus starts on demand (kwin's shortcut service) go to this display, as X11
# programs: they end with the display (on Qt's offscreen platform, which the test's caller may
# have chosen, one would outlive the run) and grab their keys there.
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    dbus-update-activation-environment DISPLAY QT_QPA_PLATFORM=xcb >/dev/null 2>&1 || true
fi

# Empty configuration and data homes keep the user's own settings out of the test; settings
# read through GSettings stay in memory.
mkdir -p "$work/config" "$work/data"
(
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" GSETTINGS_BACKEND=memory
    # The manager is a program of its own, not one under test.
    unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    case "$wm" in
        openbox) exec openbox --sm-disable ;;
        mutter) exec mutter --x11 --replace --sm-disable ;;
        kwin) exec env QT_QPA_PLATFORM=xcb kwin_x11 --replace ;;
        xfwm4) exec xfwm4 --replace --compositor=off --sm-client-disable ;;
        metacity) exec metacity --replace --no-composite --sm-disable ;;
        icewm) exec icewm --replace ;;
    esac
) >"$work/wm.log" 2>&1 &
wm_pid=$!
# The window manager is ready when it has claimed the screen's WM selection and named what
# it supports.
ready=0
for _ in $(seq 1 400); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_WM_STATE'; then
        ready=1
        break
    fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
done
if [ "$ready" != 1 ]; then
    echo "$0: $wm did not start" >&2
    cat "$work/wm.log" >&2
    exit 1
fi

# icewm names what it supports before its task bar has taken its strip of the screen: until
# then the work area is the whole screen, and a window centred in it lands half the task
# bar's height away from where it belongs once the bar is in.
if [ "$wm" = icewm ]; then
    for _ in $(seq 1 100); do
        height=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^[^=]*= [0-9]*, [0-9]*, [0-9]*, \([0-9]*\).*/\1/p')
        [ -n "$height" ] && [ "$height" -lt "${size#*x}" ] && break
        sleep 0.05
    done
fi

# kwin's keys (Alt+F4) work once its shortcut service is up on the bus.
if [ "$wm" = kwin ]; then
    for _ in $(seq 1 200); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel 2>/dev/null |
            grep -q 'boolean true' && break
        sleep 0.05
    done
fi
# mutter and kwin take in the keyboard of the virtual X server on the first key they get from
# it, and pass that key over: a key that does nothing comes first.
case "$wm" in
    mutter | kwin)
        xdotool key shift
        sleep 0.2
        ;;
esac

export QT_QPA_PLATFORM=xcb
if [ "$a11y" = 1 ]; then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
fi
set +e
"$@"
status=$?
set -e
exit $status
