#!/usr/bin/env bash
# The Windows viewer's full load under Wine, beside the list checker on the same files: the
# portable zip of a `windows` build folder unpacked, the generated program files of each size
# put in its folder, and vantorcl.exe started on a desktop of its own (Xvfb and openbox) until
# its main window shows, once with firstime=0 (the window opens with the whole list) and once
# with firstime=1 (an empty list), in turn, three times each (or VANTORCL_LOAD_RUNS). The
# load is the difference of the medians. The check is vantorcl-check.exe --summary, which
# reads and checks the same files, less vantorcl-check.exe --version, which starts and ends
# the same way and reads nothing: the median of the differences of runs in turn. Run by hand:
#     bench/windows-load.sh build-windows-qt [ROWS ...]    (default: 3292 10000)
# VANTORCL_LOAD_RUNS sets how many times the window is timed (default 3), VANTORCL_CHECK_RUNS
# how many pairs of checks follow each (default 9).
# Needs vantorcl_bench of the default build (build/, or $VANTORCL_BENCH) to write the files.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
say() { printf 'windows-load: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

# On the desktop: the seconds from the start of vantorcl.exe to its visible main window.
if [ "${1:-}" = --time-window ]; then
    folder=$2 caption=$3
    export WINEPREFIX=$4
    cd /
    started=$(date +%s.%N)
    QT_QPA_PLATFORM=windows VANTORCL_WINE_DISPLAY=$DISPLAY "$source/scripts/wine-run.sh" \
        "$folder/vantorcl.exe" &
    viewer=$!
    for _ in $(seq 1 6000); do
        if xdotool search --onlyvisible --name "^${caption}\$" >/dev/null 2>&1; then
            shown=$(date +%s.%N)
            kill "$viewer" 2>/dev/null || true
            VANTORCL_WINE_PREFIXES=$(dirname "$WINEPREFIX") "$source/scripts/wine-run.sh" --end
            awk "BEGIN { printf \"%.3f\n\", $shown - $started }"
            exit 0
        fi
        kill -0 "$viewer" 2>/dev/null || die "vantorcl.exe ended before its window appeared"
        sleep 0.01
    done
    die "no window captioned \"$caption\""
fi

build=$(cd "${1:?usage: $0 BUILD_FOLDER [ROWS ...]}" && pwd)
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(3292 10000)
bench=${VANTORCL_BENCH:-$source/build/bench/vantorcl_bench}
[ -x "$bench" ] || die "build vantorcl_bench first (cmake --build --preset default)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vantorcl-$version-windows-x64
(cd "$build" && cpack -G ZIP >/dev/null)
work=$(mktemp -d)
prefixes=${VANTORCL_WINE_PREFIXES:-$work/prefixes}
trap 'VANTORCL_WINE_PREFIXES=$prefixes "$source/scripts/wine-run.sh" --end; rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$build/$name.zip")
folder=$work/$name
prefix=$prefixes/load
WINEPREFIX=$prefix "$source/scripts/wine-run.sh" cmd /c exit 0
VANTORCL_WINE_PREFIXES=$prefixes "$source/scripts/wine-run.sh" --end

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
time_window() {
    "$source/tests/desktop/with-desktop.sh" "$0" --time-window "$folder" "$1" "$prefix"
}
# Timed on a Wine server that a first run started, as a list maker's second run at a prompt:
# the seconds of `vantorcl-check.exe --summary` and of `--version` in turn, $checks times
# each (the check of 10,000 rows is a tenth of Wine's start and end, and as noisy), one pair
# a line.
checks=${VANTORCL_CHECK_RUNS:-9}
run_check() {
    (cd "$folder" && WINEPREFIX=$prefix "$source/scripts/wine-run.sh" vantorcl-check.exe \
        "$1" >/dev/null 2>&1) || true
}
time_checks() {
    local started ended pair
    run_check --version
    for _ in $(seq 1 "$checks"); do
        pair=""
        for option in --summary --version; do
            started=$(date +%s.%N)
            run_check "$option"
            ended=$(date +%s.%N)
            pair+=" $(awk "BEGIN { printf \"%.4f\", $ended - $started }")"
        done
        echo "$pair"
    done
    VANTORCL_WINE_PREFIXES=$prefixes "$source/scripts/wine-run.sh" --end
}

printf '| rows | window, whole list | window, empty list | load | --summary | --version | check | load / check |\n'
printf '|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for rows in "${sizes[@]}"; do
    generated=$work/generated-$rows
    mkdir -p "$generated"
    "$bench" --write-program "$generated" "$rows"
    cp "$generated"/romdb.dat "$generated"/rominfo.dat "$folder"/
    clversion=$(sed -n 's/^clversion=//p' "$generated/vantorcl.ini" | tr -d '\r')
    caption="Vantor compatibility List Version $clversion"
    full=() empty=() pairs=()
    for _ in $(seq 1 "${VANTORCL_LOAD_RUNS:-3}"); do
        sed 's/^firstime=.*/firstime=0\r/' "$generated/vantorcl.ini" >"$folder/vantorcl.ini"
        full+=("$(time_window "$caption")")
        mapfile -t -O "${#pairs[@]}" pairs < <(time_checks)
        sed 's/^firstime=.*/firstime=1\r/' "$generated/vantorcl.ini" >"$folder/vantorcl.ini"
        empty+=("$(time_window "$caption")")
    done
    f=$(printf '%s\n' "${full[@]}" | median)
    e=$(printf '%s\n' "${empty[@]}" | median)
    c=$(printf '%s\n' "${pairs[@]}" | awk '{ print $1 }' | median)
    v=$(printf '%s\n' "${pairs[@]}" | awk '{ print $2 }' | median)
    k=$(printf '%s\n' "${pairs[@]}" | awk '{ print $1 - $2 }' | median)
    say "$rows rows: whole ${full[*]} s, empty ${empty[*]} s, --summary and --version:$(printf ' %s,' "${pairs[@]}")"
    awk -v r="$rows" -v f="$f" -v e="$e" -v c="$c" -v v="$v" -v k="$k" 'BEGIN {
        l = f - e
        printf "| %d | %.2f s | %.2f s | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.1f × |\n",
            r, f, e, l * 1000, c * 1000, v * 1000, k * 1000, l / k }'
done
