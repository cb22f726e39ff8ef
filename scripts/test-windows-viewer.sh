#!/usr/bin/env bash
# The Windows viewer as a user gets it: makes the portable zip in a build folder of the
# `windows` preset, checks what it holds and its programs' PE headers
# (scripts/check-windows-pe.py), unpacks it and starts the unpacked vantorcl.exe under Wine,
# with the Windows platform plug-in, on a desktop of its own (tests/desktop/with-desktop.sh):
# the main window appears with its caption, the list holds the sample's rows, a click on the
# first column's header sorts by it and a second click flips the order, File, Exit ends the
# program with status 0; then vantorcl-check.exe checks the folder; and the folder is byte for
# byte as unpacked, the registry without a key of the program's.
#
# The rows are read as the user can take them: Ctrl+A and Ctrl+C in the list, which has the
# focus when the window opens, put them on the clipboard (one line per row, in the order
# shown), and Wine hands the clipboard to X.
#
# Runs on a Wine prefix of its own in $VANTORCL_WINE_PREFIXES (else a temporary one).
# Usage: scripts/test-windows-viewer.sh BUILD_FOLDER
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
say() { printf 'test-windows-viewer: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

if [ "${1:-}" = --on-desktop ]; then
    on_desktop=1
    shift
else
    on_desktop=0
fi

# ---------------------------------------------------------------------------------------
# On the desktop: drive the unpacked program.
if [ "$on_desktop" = 1 ]; then
    folder=$1 caption=$2 rows=$3
    export WINEPREFIX=$4
    started=$(date +%s.%N)
    # Started from elsewhere: the program directory is the folder of vantorcl.exe. Qt's own
    # platform for Windows, whatever the desktop chose for Linux programs.
    cd /
    QT_QPA_PLATFORM=windows VANTORCL_WINE_DISPLAY=$DISPLAY "$here/wine-run.sh" "$folder/vantorcl.exe" &
    viewer=$!
    trap 'kill "$viewer" 2>/dev/null || true' EXIT

    wid=""
    # The first start on a new prefix also sets up Wine's desktop and font cache.
    for _ in $(seq 1 1800); do
        wid=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1) || true
        [ -n "$wid" ] && break
        kill -0 "$viewer" 2>/dev/null || die "vantorcl.exe ended before its window appeared"
        sleep 0.1
    done
    [ -n "$wid" ] || die "no window captioned \"$caption\" within 180 s"
    shown=$(date +%s.%N)
    say "main window \"$caption\" after $(awk "BEGIN { printf \"%.1f\", $shown - $started }") s"

    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
    sleep 1
    copy_rows() {
        printf '' | xclip -selection clipboard
        xdotool key --clearmodifiers ctrl+a
        xdotool key --clearmodifiers ctrl+c
        local text=""
        for _ in $(seq 1 50); do
            text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r') || true
            [ -n "$text" ] && break
            sleep 0.1
        done
        printf '%s\n' "$text"
    }
    first_column() { cut -f1; }

    opened=$(copy_rows)
    count=$(grep -c . <<<"$opened" || true)
    [ "$count" -eq "$rows" ] || die "the list holds $count rows, not the sample's $rows"
    say "the list holds the sample's $rows rows"

    # The first column's header: the list's top left, under the menu bar.
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    header_y=${VANTORCL_HEADER_Y:-30}
    click_header() {
        xdotool mousemove --window "$wid" 40 "$header_y" click 1
        sleep 1
    }
    click_header
    sorted=$(copy_rows | first_column)
    click_header
    flipped=$(copy_rows | first_column)
    [ "$sorted" != "$(first_column <<<"$opened")" ] || die "a header click left the order as it was"
    [ "$flipped" = "$(tac <<<"$sorted")" ] || die "a second header click did not flip the order"
    [ "$sorted" = "$(LC_ALL=C sort -f <<<"$sorted")" ] ||
        [ "$sorted" = "$(LC_ALL=C sort -f -r <<<"$sorted")" ] ||
        say "note: the sorted order differs from a byte order of the names"
    say "a header click sorts, a second flips the order"

    # File, Exit from the keyboard: F10 highlights File, Enter opens it, Enter takes Exit.
    xdotool key --clearmodifiers F10
    sleep 0.5
    xdotool key --clearmodifiers Return
    sleep 0.5
    xdotool key --clearmodifiers Return
    status=0
    for _ in $(seq 1 300); do
        kill -0 "$viewer" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$viewer" 2>/dev/null; then
        kill "$viewer" 2>/dev/null || true
        die "File, Exit did not end the program"
    fi
    wait "$viewer" || status=$?
    [ "$status" -eq 0 ] || die "vantorcl.exe ended with status $status"
    say "File, Exit ends the program with status 0"
    exit 0
fi

# ---------------------------------------------------------------------------------------
# The package.
build=$(cd "${1:?usage: $0 BUILD_FOLDER}" && pwd)
source=$(cd "$here/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
identity() { sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$source/cmake/AppIdentity.cmake"; }
name=vantorcl-$version-windows-x64

rm -f "$build/$name.zip"
(cd "$build" && cpack -G ZIP >/dev/null)
[ -f "$build/$name.zip" ] || die "cpack made no $name.zip"
say "$name.zip: $(du -h "$build/$name.zip" | cut -f1)"

work=$(mktemp -d)
prefixes=${VANTORCL_WINE_PREFIXES:-$work/prefixes}
trap 'VANTORCL_WINE_PREFIXES=$prefixes "$here/wine-run.sh" --end; rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$build/$name.zip")
folder=$work/$name
[ "$(ls "$work")" = "$name" ] || die "the zip holds more than the folder $name"
for f in vantorcl.exe vantorcl-check.exe romdb.dat rominfo.dat vantorcl.ini README.txt \
         Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
         styles/qwindowsvistastyle.dll imageformats/qjpeg.dll \
         libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
         licenses/Qt/LGPL-3.0-only.txt licenses/Qt/third-party; do
    [ -e "$folder/$f" ] || die "$name.zip lacks $f"
done

"$here/check-windows-pe.py" "$folder" "$version" "$(identity VANTORCL_FILE_DESCRIPTION)" \
    "$(identity VANTORCL_PRODUCT_NAME)" "$(identity VANTORCL_INTERNAL_NAME)"

# A new prefix, with fonts, made once before the run. Its headless Wine server is ended
# then: a program would otherwise join that server's desktop, which has no X display.
WINEPREFIX=$prefixes/viewer "$here/wine-run.sh" cmd /c exit 0
VANTORCL_WINE_PREFIXES=$prefixes "$here/wine-run.sh" --end
snapshot() { (cd "$folder" && find . -printf '%p %s %m\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(snapshot)

clversion=$(sed -n 's/^clversion=//p' "$folder/vantorcl.ini" | tr -d '\r')
caption="Vantor compatibility List Version $clversion"
rows=$(grep -c . "$folder/romdb.dat")
"$source/tests/desktop/with-desktop.sh" "$0" --on-desktop "$folder" "$caption" "$rows" \
    "$prefixes/viewer"

# The checker, started in the folder as a user would from a prompt there, reads the sample.
checked=$(cd "$folder" && WINEPREFIX=$prefixes/viewer "$here/wine-run.sh" vantorcl-check.exe 2>&1 |
    tr -d '\r') || true
grep -E -q '^[0-9]+ names, [0-9]+ sections: ' <<<"$checked" ||
    die "vantorcl-check.exe did not check the folder: $(tail -n 3 <<<"$checked")"
say "vantorcl-check.exe: $(tail -n 1 <<<"$checked")"

[ "$(snapshot)" = "$before" ] || die "the program changed its folder: $(diff <(echo "$before") <(snapshot) | head)"
say "the folder is byte for byte as unpacked"
# Nor anything in the registry (Qt's settings would go to HKEY_CURRENT_USER\Software).
VANTORCL_WINE_PREFIXES=$prefixes "$here/wine-run.sh" --end
! grep -i -q 'vantor' "$prefixes/viewer/user.reg" "$prefixes/viewer/system.reg" ||
    die "the program wrote to the registry: $(grep -i vantor "$prefixes/viewer/user.reg" | head -3)"
say "no registry key written"
