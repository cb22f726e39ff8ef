#!/usr/bin/env bash
# The installed launcher's answers that open no window: --help and --version, and the one line
# it gives where there is no display, each with its exit status. Installs the build into a
# temporary prefix and runs bin/vantorcl with a home of its own.
#
#   launcher_commands_test.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "launcher_commands_test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
launcher=$work/prefix/bin/vantorcl
mkdir "$work/home"

# run EXPECTED_STATUS [VAR=VALUE]... -- [ARGUMENT]...: runs the launcher with only HOME and PATH
# from this environment, and those settings; its output in $work/out and $work/err.
run() {
    local expected=$1 status=0
    shift
    local settings=()
    while [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    shift
    # A display that a started viewer could not reach: it would end with Qt's abort, never 0.
    timeout 20 env -i HOME="$work/home" PATH="$PATH" "${settings[@]}" "$launcher" "$@" \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq "$expected" ] ||
        fail "vantorcl $*: status $status, not $expected; said: $(cat "$work/out" "$work/err")"
}

# Answered without a viewer, with or without a display (one that does not exist included).
for display in "" DISPLAY=:4711; do
    for option in --help -h; do
        run 0 $display -- "$option"
        [ "$(head -n 1 "$work/out")" = "Usage: vantorcl" ] || fail "$option: $(head -n 3 "$work/out")"
        grep -q -- "--version" "$work/out" || fail "$option does not name --version"
        [ ! -s "$work/err" ] || fail "$option said on standard error: $(cat "$work/err")"
    done
    for option in --version -V; do
        run 0 $display -- "$option"
        [ "$(cat "$work/out")" = "vantorcl (VantorCL) $version" ] || fail "$option: $(cat "$work/out")"
        [ ! -s "$work/err" ] || fail "$option said on standard error: $(cat "$work/err")"
    done
done

# No display: one line, status 1, and nothing made in the home.
run 1 --
[ ! -s "$work/out" ] || fail "without a display it wrote: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^vantorcl: no display' "$work/err" ||
    fail "without a display it said: $(cat "$work/err")"
[ -z "$(ls -A "$work/home")" ] || fail "without a display it made: $(ls -A "$work/home")"

# A display that nothing answers at: the viewer it starts says so in one line, status 1.
display=279
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
run 1 DISPLAY=:$display --
[ "$(cat "$work/err")" = "vantorcl: cannot reach the X display \":$display\"" ] ||
    fail "with a display nothing answers at it said: $(cat "$work/err")"
echo "launcher_commands_test: passed"
