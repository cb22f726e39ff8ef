#!/usr/bin/env bash
# Runs one command on a desktop of its own: a new Xvfb display (1280 x 800) with a window
# manager, and with --a11y the accessibility bus, so that Qt programs join it; with --dpi the
# desktop's font resolution (Xft.dpi: 144 is a desktop scaled to 150 %, 192 to 200 %), which
# the manager and the program both read; with --scale N a screen N times as dense: N times the
# size, with Qt's own factor N (QT_SCALE_FACTOR) for the command. Every test that needs a real
# screen runs under this, each on its own display; the display, the window manager and the
# buses end with the command.
#   tests/desktop/with-desktop.sh [--wm NAME] [--a11y] [--size WxH] [--dpi N] [--scale N]
#                                 COMMAND [ARG...]
# NAME is one of openbox (the default), mutter, kwin, xfwm4, metacity, icewm, or none (the bare
# X server, for what needs a real display but no window manager); the variables
# VANTORCL_DESKTOP_WM, VANTORCL_DESKTOP_DPI and VANTORCL_DESKTOP_SCALE give them too, for runs
# whose command line is fixed (test discovery).
# The command finds the manager's name in VANTORCL_DESKTOP_WM.
set -euo pipefail

a11y=0
dpi=${VANTORCL_DESKTOP_DPI:-}
scale=${VANTORCL_DESKTOP_SCALE:-}
size=
wm=${VANTORCL_DESKTOP_WM:-openbox}
while [ $# -gt 0 ]; do
    case "$1" in
        --a11y) a11y=1; shift ;;
        --size) size="$2"; shift 2 ;;
        --dpi) dpi="$2"; shift 2 ;;
        --scale) scale="$2"; shift 2 ;;
        --wm) wm="$2"; shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || {
    echo "usage: $0 [--wm NAME] [--a11y] [--size WxH] [--dpi N] [--scale N] COMMAND [ARG...]" >&2
    exit 2
}
if [ -z "$size" ]; then
    size=$((1280 * ${scale:-1}))x$((800 * ${scale:-1}))
fi
case "$wm" in
    openbox | mutter | kwin | xfwm4 | metacity | icewm | none) ;;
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
    [ -n "$dpi" ] && args+=(--dpi "$dpi")
    [ -n "$scale" ] && args+=(--scale "$scale")
    set +e
    VANTORCL_DESKTOP_IN_BUS=1 XDG_RUNTIME_DIR=$runtime \
        dbus-run-session -- "$0" "${args[@]}" "$@"
    status=$?
    rm -rf "$runtime"
    exit $status
fi

work=$(mktemp -d)
cleanup() {
    # The window manager runs in a process group of its own, with whatever it starts (kwin
    # starts itself again when it crashes, which it may do as the X server goes): all of it
    # ends before its folders are removed, or a process still writing there would keep one.
    [ -n "${wm_pid:-}" ] && kill -- -"$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ -n "${wm_pid:-}" ]; then
        local deadline=$((SECONDS + 60))
        while kill -0 -- -"$wm_pid" 2>/dev/null; do
            if [ $SECONDS -ge $deadline ]; then
                kill -KILL -- -"$wm_pid" 2>/dev/null || true
            fi
            sleep 0.05
        done
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds; a desktop part that is not
# ready within a minute has failed (a loaded machine takes seconds, not a minute), and the
# run ends saying what it waited for, with the window manager's log. Only the X server's end
# cuts the wait short: the manager's first process may end while the desktop goes on (kwin
# starts itself again when it crashes).
wait_for() {
    local what=$1 deadline=$((SECONDS + 60))
    shift
    until "$@"; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "$0: $what: not within 60 s" >&2
            [ -f "$work/wm.log" ] && cat "$work/wm.log" >&2
            cat "$work/xvfb.log" >&2
            exit 1
        fi
        sleep 0.05
    done
}

# Xvfb picks a free display number itself and writes it to the descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for "Xvfb did not start" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
# The resource database, as xrdb would load it, before any program reads it.
if [ -n "$dpi" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
fi
# Services the bus starts on demand (kwin's shortcut service) go to this display, as X11
# programs: they end with the display (on Qt's offscreen platform, which the test's caller may
# have chosen, one would outlive the run) and grab their keys there.
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    dbus-update-activation-environment DISPLAY QT_QPA_PLATFORM=xcb >/dev/null 2>&1 || true
fi

# The window manager is ready when it has claimed the screen's WM selection and named what it
# supports.
managing() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_WM_STATE'
}

# icewm names what it supports before its task bar has taken its strip of the screen: until
# then the work area is the whole screen, and a window centred in it lands half the task
# bar's height away from where it belongs once the bar is in.
work_area_less_than_screen() {
    local height
    height=$(xprop -root _NET_WORKAREA 2>/dev/null |
        sed -n 's/^[^=]*= [0-9]*, [0-9]*, [0-9]*, \([0-9]*\).*/\1/p')
    [ -n "$height" ] && [ "$height" -lt "${size#*x}" ]
}

# kwin hands its keys (Alt+F4 closing the active window) to the shortcut service on the bus,
# which it starts itself a while after it manages the screen; a key pressed before the service
# holds it reaches no one. The service holds kwin's key once it answers with it: it grabs the
# key while it takes kwin's request, and it answers this one only after that.
kwin_closes_on_alt_f4() {
    # Alt+F4 as Qt codes a key: Qt::ALT | Qt::Key_F4.
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
        org.kde.KGlobalAccel.shortcut \
        array:string:"kwin","Window Close","KWin","Close Window" 2>/dev/null |
        grep -q 'int32 150994995'
}

# show_desktop on|off 1|0: asks the manager to show the desktop or not, and whether it says
# that it does.
show_desktop() {
    wmctrl -k "$1" && xprop -root _NET_SHOWING_DESKTOP 2>/dev/null | grep -q "= $2\$"
}

# Starts the window manager and returns once it is ready for the test.
start_window_manager() {
    # Empty configuration and data homes keep the user's own settings out of the test;
    # settings read through GSettings stay in memory.
    mkdir -p "$work/config" "$work/data"
    # A job of its own is a process group of its own.
    set -m
    (
        export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" GSETTINGS_BACKEND=memory
        # The manager is a program of its own, not one under test.
        unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
        case "$wm" in
            openbox) exec openbox --sm-disable ;;
            mutter) exec mutter --x11 --replace --sm-disable ;;
            # Without compositing, as xfwm4 and metacity below: on Xvfb kwin composites
            # through Mesa's software renderer, which under load kept it from answering for a
            # minute and once lost it its X connection at start.
            kwin) exec env QT_QPA_PLATFORM=xcb KWIN_COMPOSE=N kwin_x11 --replace ;;
            xfwm4) exec xfwm4 --replace --compositor=off --sm-client-disable ;;
            metacity) exec metacity --replace --no-composite --sm-disable ;;
            icewm) exec icewm --replace ;;
        esac
    ) >"$work/wm.log" 2>&1 &
    wm_pid=$!
    set +m
    wait_for "$wm did not start" managing
    if [ "$wm" = icewm ]; then
        wait_for "icewm's task bar took no strip of the work area" work_area_less_than_screen
    fi
    if [ "$wm" = kwin ]; then
        wait_for "kwin's Alt+F4 was not registered with its shortcut service" kwin_closes_on_alt_f4
    fi
    # The first key sent through the X server's test keyboard (xdotool's) makes it the core
    # keyboard in place of Xvfb's own, and every client hears of a new keyboard. A manager
    # grabs its keys again on that news (openbox drops its grabs first), and a key pressed
    # meanwhile goes past it to the window: Alt+F4 under load closed nothing. mutter and kwin
    # take the new keyboard in on that key and pass the key over. So a key that does nothing
    # comes first, under every manager, before the round trip below.
    xdotool key shift
    # A manager names what it supports while it starts, before it has grabbed its keys
    # (metacity's Alt+F4), before it has taken in the key above, and before it listens to
    # requests at all (openbox drops one sent then). It handles what reaches it in order, so
    # once it has answered a request (showing the desktop, on and off again: there is no window
    # yet to show or hide), asked again until it does, it is ready for the test.
    wait_for "$wm did not answer a request to show the desktop" show_desktop on 1
    wait_for "$wm did not answer a request to stop showing the desktop" show_desktop off 0
}

if [ "$wm" != none ]; then
    start_window_manager
fi

export QT_QPA_PLATFORM=xcb
[ -n "$scale" ] && export QT_SCALE_FACTOR=$scale
if [ "$a11y" = 1 ]; then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
fi
set +e
"$@"
status=$?
set -e
exit $status
