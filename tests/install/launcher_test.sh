#!/usr/bin/env bash
# The installed launcher, end to end: installs the build into a temporary prefix, starts
# bin/vantorcl with a home of its own and reads the rows the main window shows through the
# accessibility bus. Runs under tests/desktop/with-desktop.sh --a11y.
#
#   launcher_test.sh BUILD_DIR CASE
#
# CASE is one of the functions named case_* below. Exits 77 (skipped) when a case needs a
# second file system and none is at hand.
set -euo pipefail

build=$1
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
other_fs=""
pid=""
size_limit=""
cleanup() {
    stop
    rm -rf "$work"
    [ -z "$other_fs" ] || rm -rf "$other_fs"
}
trap cleanup EXIT

fail() {
    echo "launcher_test $case_name: $*" >&2
    exit 1
}

python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || fail "no python3 with pyatspi"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
launcher=$prefix/bin/vantorcl
installed=$prefix/lib/vantorcl
sample=$here/../../sample
data_files="romdb.dat rominfo.dat vantorcl.ini"

# start [-u VAR]... [VAR=VALUE]...: starts the launcher with those changes to the
# environment, from a directory of its own and under a file-size limit of $size_limit
# KiB when that is set (bash's ulimit -f counts 1024-byte blocks outside POSIX mode), and
# waits until its main window is shown. Then
#   $work/shown   holds the caption and the rows (shown_list.py),
#   $work/ran     the bytes of the executable the process runs,
#   $ran_path     that executable's path,
#   $work/said    the lines the launcher wrote to standard error.
start() {
    mkdir -p "$work/cwd"
    (
        cd "$work/cwd"
        [ -z "$size_limit" ] || ulimit -f "$size_limit"
        exec env "$@" "$launcher" 2>"$work/stderr"
    ) &
    pid=$!
    "$python" "$here/shown_list.py" "$pid" >"$work/shown" || fail "no main window; said: $(cat "$work/stderr")"
    ran_path=$(readlink "/proc/$pid/exe")
    cat "/proc/$pid/exe" >"$work/ran"
    stop
    grep '^vantorcl:' "$work/stderr" >"$work/said" || true
}

stop() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
}

# The rows as the sample shows them: its list file's names (lines end in CR LF), in the
# file's order.
expect_sample_shown() {
    diff <(tr -d '\r' <"$sample/romdb.dat" | grep -v '^$') <(tail -n +2 "$work/shown" | cut -f1) \
        >/dev/null ||
        fail "the rows shown are not the sample's: $(head -n 4 "$work/shown")"
    [ "$(head -n1 "$work/shown")" = "Vantor compatibility List Version 1.54" ] ||
        fail "caption: $(head -n1 "$work/shown")"
}

expect_silent() {
    [ ! -s "$work/said" ] || fail "the launcher said: $(cat "$work/said")"
}

# expect_program_directory DIR [DATA FILE...]: the process ran DIR's executable, which holds
# the installed bytes, and DIR holds the program, the data files (by default the three
# names) and nothing else.
expect_program_directory() {
    local dir=$1
    shift
    [ "$ran_path" = "$dir/vantorcl" ] || fail "ran $ran_path, not $dir/vantorcl"
    cmp -s "$work/ran" "$installed/vantorcl" || fail "ran other bytes than the installed ones"
    [ $# -gt 0 ] || set -- $data_files
    local names expected
    names=$(cd "$dir" && ls -A | LC_ALL=C sort | tr '\n' ' ')
    expected=$(printf '%s\n' vantorcl "$@" | LC_ALL=C sort | tr '\n' ' ')
    [ "$names" = "$expected" ] || fail "$dir holds: $names"
}

expect_sample_copied() {
    for f in $data_files; do
        cmp -s "$1/$f" "$installed/$f" || fail "$1/$f is not the sample"
        [ ! "$1/$f" -ef "$installed/$f" ] || fail "$1/$f is the installed file itself"
    done
}

# A second file system for the user's home, so that the executable cannot be linked and is
# copied; skips the case when there is none.
need_other_file_system() {
    local base
    for base in /dev/shm /run/shm; do
        [ -d "$base" ] && [ -w "$base" ] || continue
        [ "$(stat -c %d "$base")" != "$(stat -c %d "$work")" ] || continue
        other_fs=$(mktemp -d "$base/vantorcl-launcher-test.XXXXXX")
        return 0
    done
    echo "launcher_test $case_name: skipped, no second file system for a home" >&2
    exit 77
}

# Replaces the installed executable as a package upgrade does: the new file is written
# beside it and renamed over it. The new build differs by bytes after its end.
upgrade_installed_program() {
    cp "$installed/vantorcl" "$installed/vantorcl.new"
    printf 'a newer build\n' >>"$installed/vantorcl.new"
    mv "$installed/vantorcl.new" "$installed/vantorcl"
}

# The first start makes the program directory where the data home says, and shows the
# sample from there; the executable is linked, the sample copied.
case_first_start() {
    local setting own
    # environment setting | the program directory it gives, under $work
    while IFS='|' read -r setting own; do
        rm -rf "$work/home" "$work/data" "$work/cwd"
        mkdir "$work/home"
        start $setting HOME="$work/home"
        expect_silent
        expect_sample_shown
        expect_program_directory "$work/$own"
        [ "$work/$own/vantorcl" -ef "$installed/vantorcl" ] || fail "the executable was not linked"
        expect_sample_copied "$work/$own"
        if [ "$own" != home/.local/share/vantorcl ]; then
            [ ! -e "$work/home/.local/share/vantorcl" ] || fail "$setting: made ~/.local/share/vantorcl"
        fi
        [ -z "$(ls -A "$work/cwd")" ] || fail "$setting: wrote into the working directory"
    done <<EOF
-u XDG_DATA_HOME|home/.local/share/vantorcl
XDG_DATA_HOME=|home/.local/share/vantorcl
XDG_DATA_HOME=$work/data|data/vantorcl
XDG_DATA_HOME=data|home/.local/share/vantorcl
EOF
}

# The user's own files are shown and stay as they were, bytes and times, also when they are
# named in another letter case (the viewer finds them so); a missing one is taken from the
# sample.
case_own_files() {
    local own=$work/home/.local/share/vantorcl
    local list info settings before
    # the user's names of the list, info and settings files
    while read -r list info settings; do
        rm -rf "$work/home" "$work/saved"
        mkdir -p "$own" "$work/saved"
        cp "$here/own_list/romdb.dat" "$own/$list"
        cp "$here/own_list/rominfo.dat" "$own/$info"
        cp "$here/own_list/vantorcl.ini" "$own/$settings"
        touch -d '2020-02-02 12:00' "$own"/*
        cp -p "$own"/* "$work/saved/"
        before=$(cd "$own" && stat -c '%n %i %s %Y %Z' "$list" "$info" "$settings")

        start -u XDG_DATA_HOME HOME="$work/home"
        expect_silent
        diff - "$work/shown" <<EOF || fail "$list: the rows shown are not the user's"
Vantor compatibility List Version 7.01
My Own Racer (U)	OWNUC	2	42%	From my own list.
Private Build Quest (E)	OWNUC 2	5	100%	Only in my list.
EOF
        expect_program_directory "$own" "$list" "$info" "$settings"
        for f in "$list" "$info" "$settings"; do
            cmp -s "$own/$f" "$work/saved/$f" || fail "$f changed"
        done
        [ "$(cd "$own" && stat -c '%n %i %s %Y %Z' "$list" "$info" "$settings")" = "$before" ] ||
            fail "$list: the user's files were touched"

        # Without a settings file of the user's, the sample's is copied; the list stays theirs.
        rm "$own/$settings"
        start -u XDG_DATA_HOME HOME="$work/home"
        expect_silent
        [ "$(head -n1 "$work/shown")" = "Vantor compatibility List Version 1.54" ] ||
            fail "$list: caption without a settings file: $(head -n1 "$work/shown")"
        [ "$(tail -n +2 "$work/shown" | cut -f1 | tr '\n' ' ')" = \
            "My Own Racer (U) Private Build Quest (E) " ] ||
            fail "$list: the user's list is not shown any more"
        expect_program_directory "$own" "$list" "$info" vantorcl.ini
        cmp -s "$own/vantorcl.ini" "$installed/vantorcl.ini" || fail "vantorcl.ini is not the sample's"
        [ "$(cd "$own" && stat -c '%n %i %s %Y %Z' "$list" "$info")" = "$(head -n 2 <<<"$before")" ] ||
            fail "$list: the user's files were touched"
    done <<EOF
romdb.dat rominfo.dat vantorcl.ini
ROMDB.DAT RomInfo.dat VantorCL.ini
EOF
}

# A sample copy that nobody changed gives way to the user's file of its name in another
# letter case (the viewer would take the exact name first); a sample copy the user changed
# stays, as do the user's files, bytes and times.
case_sample_copies() {
    local own=$work/home/.local/share/vantorcl
    local changed before
    # changed: the sample copy the user edits before adding their own files ("-": none)
    for changed in - romdb.dat; do
        rm -rf "$work/home" "$work/saved"
        mkdir -p "$work/home" "$work/saved"
        start -u XDG_DATA_HOME HOME="$work/home"
        expect_silent
        expect_program_directory "$own"
        if [ "$changed" != - ]; then
            printf 'My Extra Game (U)\r\n' >>"$own/$changed"
            cp -p "$own/$changed" "$work/saved/"
        fi
        cp "$here/own_list/romdb.dat" "$own/ROMDB.DAT"
        cp "$here/own_list/rominfo.dat" "$own/RomInfo.dat"
        cp "$here/own_list/vantorcl.ini" "$own/VantorCL.ini"
        touch -d '2020-02-02 12:00' "$own/ROMDB.DAT" "$own/RomInfo.dat" "$own/VantorCL.ini"
        cp -p "$own/ROMDB.DAT" "$own/RomInfo.dat" "$own/VantorCL.ini" "$work/saved/"
        before=$(cd "$own" && stat -c '%n %i %s %Y' $(ls "$work/saved"))

        start -u XDG_DATA_HOME HOME="$work/home"
        expect_silent
        if [ "$changed" = - ]; then
            expect_program_directory "$own" ROMDB.DAT RomInfo.dat VantorCL.ini
            diff - "$work/shown" <<EOF || fail "the rows shown are not the user's"
Vantor compatibility List Version 7.01
My Own Racer (U)	OWNUC	2	42%	From my own list.
Private Build Quest (E)	OWNUC 2	5	100%	Only in my list.
EOF
        else
            expect_program_directory "$own" ROMDB.DAT RomInfo.dat VantorCL.ini "$changed"
            [ "$(tail -n 1 "$work/shown" | cut -f1)" = "My Extra Game (U)" ] ||
                fail "the changed $changed is not shown: $(tail -n 2 "$work/shown")"
        fi
        for f in $(ls "$work/saved"); do
            cmp -s "$own/$f" "$work/saved/$f" || fail "$f changed"
        done
        [ "$(cd "$own" && stat -c '%n %i %s %Y' $(ls "$work/saved"))" = "$before" ] ||
            fail "the user's files were touched"
    done
}

# upgrade_case HOME: after the installed executable is replaced, the next start places the
# new one in the program directory and runs it.
upgrade_case() {
    local own=$1/.local/share/vantorcl
    start -u XDG_DATA_HOME HOME="$1"
    expect_silent
    expect_program_directory "$own"
    upgrade_installed_program
    cmp -s "$own/vantorcl" "$installed/vantorcl" && fail "the upgrade changed the user's copy"
    start -u XDG_DATA_HOME HOME="$1"
    expect_silent
    expect_sample_shown
    expect_program_directory "$own"
    tail -c 14 "$work/ran" | grep -q 'a newer build' || fail "the new build did not run"
}

case_upgrade_linked() {
    mkdir "$work/home"
    upgrade_case "$work/home"
    [ "$work/home/.local/share/vantorcl/vantorcl" -ef "$installed/vantorcl" ] ||
        fail "the new executable was not linked"
}

case_upgrade_copied() {
    need_other_file_system
    upgrade_case "$other_fs"
    [ ! "$other_fs/.local/share/vantorcl/vantorcl" -ef "$installed/vantorcl" ] ||
        fail "linked across file systems"
}

# A copy that fails half-way (the file-size limit stands in for a full disk) leaves no
# part of the executable behind and falls back; the next start completes the directory.
case_interrupted_copy() {
    need_other_file_system
    local own=$other_fs/.local/share/vantorcl
    size_limit=$(($(stat -c %s "$installed/vantorcl") / 1024 / 2))
    start -u XDG_DATA_HOME HOME="$other_fs"
    size_limit=""
    [ "$(wc -l <"$work/said")" = 1 ] || fail "the launcher said: $(cat "$work/said")"
    grep -q "File too large" "$work/said" || fail "the reason is not given: $(cat "$work/said")"
    expect_sample_shown
    [ "$ran_path" = "$installed/vantorcl" ] || fail "the fallback ran $ran_path"
    [ -z "$(cd "$own" && ls -A | grep -v -x -e romdb.dat -e rominfo.dat -e vantorcl.ini)" ] ||
        fail "a part of the executable is left: $(ls -A "$own")"

    start -u XDG_DATA_HOME HOME="$other_fs"
    expect_silent
    expect_sample_shown
    expect_program_directory "$own"
    expect_sample_copied "$own"
}

# When the program directory cannot be made, the installed program runs on the installed
# sample and one line says why. A path below a regular file cannot be made even by root.
case_fallback() {
    touch "$work/file"
    local setting reason
    # environment settings | a word of the reason given
    while IFS='|' read -r setting reason; do
        start $setting
        [ "$(wc -l <"$work/said")" = 1 ] || fail "$setting: the launcher said: $(cat "$work/said")"
        grep -q -- "$reason" "$work/said" || fail "$setting: the reason is not given: $(cat "$work/said")"
        grep -q -- "showing the list in $installed" "$work/said" ||
            fail "$setting: it does not say which list is shown: $(cat "$work/said")"
        expect_sample_shown
        [ "$ran_path" = "$installed/vantorcl" ] || fail "$setting: ran $ran_path"
    done <<EOF
HOME=$work/home XDG_DATA_HOME=$work/file/data|Not a directory
-u XDG_DATA_HOME HOME=$work/file/home|Not a directory
-u HOME -u XDG_DATA_HOME|HOME is not set
EOF
}

"case_$case_name"
echo "launcher_test $case_name: passed"
