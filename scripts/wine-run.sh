#!/usr/bin/env bash
# Runs a Windows console program under Wine, headless: CTest's emulator for the Windows build
# (cmake/MinGW-w64-x86_64.cmake). Wine's own messages are off (WINEDEBUG=-all), it offers no
# Mono or Gecko installer, and no X server is needed: the programs have no window.
#
# One Wine server serves each prefix and handles its file calls one at a time, so test
# programs that run side by side each get a prefix of their own: slot $GTEST_SHARD_INDEX
# (0 without sharding) of the folder $VANTORCL_WINE_PREFIXES; without it, of the build's own
# folder that its test emulator names in $VANTORCL_WINE_BUILD_PREFIXES (so that builds of
# two checkouts tested at once share no Wine server); else of one of this user's in $TMPDIR.
# A prefix is made on first use, once, however many runs start at the same time. With
# WINEPREFIX set, that prefix is used instead. A new prefix gets the fonts of Debian's
# fonts-wine in its Windows\Fonts (a fresh prefix has none, and Qt would fall back to a serif
# face for the dialog font).
#
# VANTORCL_WINE_DLL_DIRS, a list of folders separated by ':', is where Windows looks for
# the DLLs a program needs besides its own folder (WINEPATH): the viewer's test programs find
# Qt and the MinGW runtime there.
#
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
#        scripts/wine-run.sh --end      (ends the Wine servers of every prefix in the folder,
#                                        and of no other)
set -euo pipefail

wine=${VANTORCL_WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
[ -x "$wine" ] || { echo "wine-run: no Wine here (Debian: wine64)" >&2; exit 1; }
wineserver=$(dirname "$(readlink -f "$wine")")/wineserver

prefixes=${VANTORCL_WINE_PREFIXES:-${VANTORCL_WINE_BUILD_PREFIXES:-${TMPDIR:-/tmp}/vantorcl-wine-$(id -u)}}

if [ "${1:-}" = --end ]; then
    for prefix in "$prefixes"/*/; do
        [ -d "$prefix" ] && WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    done
    exit 0
fi
if [ -z "${WINEPREFIX:-}" ]; then
    WINEPREFIX=$prefixes/slot-${GTEST_SHARD_INDEX:-0}
fi
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# A program with a window (the Windows platform plug-in) runs on the X display it is given
# in VANTORCL_WINE_DISPLAY; every other program runs headless.
if [ -n "${VANTORCL_WINE_DISPLAY:-}" ]; then
    export DISPLAY=$VANTORCL_WINE_DISPLAY
else
    unset DISPLAY
fi
unset WAYLAND_DISPLAY
# Wine hands a program no QT_ variable of the environment it starts in, but gives it
# WINEQT_NAME as QT_NAME: the offscreen platform and the font folder reach Qt that way.
for name in $(compgen -e); do
    case $name in
        QT_*) export "WINE$name=${!name}" ;;
    esac
done
if [ -n "${VANTORCL_WINE_DLL_DIRS:-}" ]; then
    winepath=""
    IFS=: read -r -a dll_dirs <<<"$VANTORCL_WINE_DLL_DIRS"
    for d in "${dll_dirs[@]}"; do
        winepath+="${winepath:+;}Z:${d//\//\\}"
    done
    export WINEPATH=$winepath
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            "$wine" wineboot --init >/dev/null 2>&1
            # The prefix is complete once the server that wineboot started is done with it.
            "$wineserver" -w || true
            fonts=$WINEPREFIX/drive_c/windows/Fonts
            mkdir -p "$fonts"
            cp /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
        fi
    ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$@"
