#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and starts the installed program through its
# launcher, with a home of its own: offscreen it must come up and stay up for two seconds
# without a word of its own, from the program directory the launcher made in that home; on a
# virtual X server its main window must appear. The checker, bin/vantorcl-check, must run on
# the installed program directory.
# Exits non-zero on any failure. (tests/install/ tries the launcher case by case.)
#
#   scripts/check-install.sh [build dir]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/require-tools.sh
require_tools cmake od Xvfb dbus-run-session xwininfo

build=${1:-build}
prefix=$(mktemp -d)
home=$(mktemp -d)
# The launcher makes its program directory in the home; the user's own stays out of it.
export HOME=$home
unset XDG_DATA_HOME
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$prefix" "$home"
}
trap cleanup EXIT

fail() {
    echo "check-install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

launcher=$prefix/bin/vantorcl
program_dir=$prefix/lib/vantorcl
[ -f "$launcher" ] && [ -x "$launcher" ] && [ ! -L "$launcher" ] || fail "no launcher at bin/vantorcl"
sh -n "$launcher" || fail "bin/vantorcl is no shell script"
grep -qxF "installed='$program_dir'" "$launcher" || fail "bin/vantorcl does not name $program_dir"
[ -x "$program_dir/vantorcl" ] || fail "no executable in lib/vantorcl"
for f in romdb.dat rominfo.dat vantorcl.ini; do
    [ -f "$program_dir/$f" ] || fail "no $f beside the executable"
done
# The checker beside the launcher: on the installed sample it reports the findings the sample
# has on purpose (exit status 1), and its usage.
checker=$prefix/bin/vantorcl-check
[ -f "$checker" ] && [ -x "$checker" ] || fail "no checker at bin/vantorcl-check"
"$checker" --version | grep -qx "vantorcl-check (VantorCL) [0-9.]*" ||
    fail "bin/vantorcl-check --version: $("$checker" --version 2>&1)"
status=0
(cd "$program_dir" && "$checker") >"$prefix/check.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "bin/vantorcl-check in lib/vantorcl: exit status $status"
cmp -s "$prefix/check.out" tests/check/sample_findings.txt ||
    fail "bin/vantorcl-check in lib/vantorcl: $(cat "$prefix/check.out")"
for f in share/applications/org.vantorcl.vantorcl.desktop \
         share/metainfo/org.vantorcl.vantorcl.metainfo.xml \
         share/icons/hicolor/32x32/apps/org.vantorcl.vantorcl.png \
         share/icons/hicolor/48x48/apps/org.vantorcl.vantorcl.png \
         share/icons/hicolor/64x64/apps/org.vantorcl.vantorcl.png \
         share/icons/hicolor/128x128/apps/org.vantorcl.vantorcl.png \
         share/icons/hicolor/scalable/apps/org.vantorcl.vantorcl.svg \
         share/man/man1/vantorcl.1.gz share/man/man1/vantorcl-check.1.gz \
         share/doc/vantorcl/copyright share/doc/vantorcl/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
# Each icon of the theme has the size its folder names (a PNG's width and height are bytes
# 16 to 23, big-endian).
for icon in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
    read -r -a b < <(od -An -tu1 -j16 -N8 "$icon")
    size="$(( (b[2] << 8) + b[3] ))x$(( (b[6] << 8) + b[7] ))"
    [ "$size" = "$(basename "$(dirname "$(dirname "$icon")")")" ] || fail "$icon is $size"
done

# Offscreen: up for two seconds, saying nothing but the offscreen plugin's own notice.
log=$prefix/offscreen.log
QT_QPA_PLATFORM=offscreen "$launcher" >"$log" 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the installed program ended early: $(cat "$log")"
ran=$(readlink "/proc/$pid/exe")
[ "$ran" = "$home/.local/share/vantorcl/vantorcl" ] || fail "the launcher ran $ran"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
said=$(grep -v -e '^This plugin does not support propagateSizeHints()$' \
               -e '^QStandardPaths: XDG_RUNTIME_DIR not set' "$log" || true)
[ -z "$said" ] || fail "the installed program said: $said"
echo "check-install: offscreen start passed"

# On a real X server (one of its own, without a window manager) the main window must be
# mapped, with its caption: within a minute, which only a fault takes on a loaded machine.
tests/desktop/with-desktop.sh --wm none bash -c '
    "$1" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 600); do
        if xwininfo -root -tree | grep -q "\"Vantor compatibility List Version "; then
            kill -0 "$pid" || exit 1
            kill "$pid"
            exit 0
        fi
        kill -0 "$pid" 2>/dev/null || exit 1
        sleep 0.1
    done
    kill "$pid"
    exit 1' check "$launcher" || fail "the main window did not appear on the X server"
echo "check-install: main window shown on a virtual X server"
echo "check-install: passed"
