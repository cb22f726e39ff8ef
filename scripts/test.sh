#!/usr/bin/env bash
# Builds everything and runs every test, stage by stage: the format check, the test suite
# (which also starts the program on a real X server), clang-tidy, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short run of each fuzz target, the core
# built for Windows with its tests under Wine, the whole viewer built for Windows against a Qt
# made from Debian's sources (scripts/build-qt-windows.sh: built once, then taken from its
# cache) with its GUI tests under Wine and its portable zip started on a real display, the
# install check, the Debian package and the packages the first command asks for. Every build
# is a preset of CMakePresets.json. Installs missing Debian packages first.
#
#   scripts/test.sh                   every stage, in order
#   scripts/test.sh --list            the stages, one a line: its name and what it does
#   scripts/test.sh --only NAME,...   only these stages (in their usual order)
#   scripts/test.sh --skip NAME,...   every stage but these
#
# A stage that needs the default build makes it (incrementally) when the build stage is not
# run. At the end, or at the first failing stage, a summary gives each stage's time.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)

# The stages, in the order they run: a name, then what it does. Each is the function
# stage_<name> with "-" read as "_".
stages=(
    "format|the format check (clang-format over every C++ file)"
    "build|the default build and its tests"
    "stress|the default build's desktop tests again, with every core kept busy"
    "tidy|clang-tidy"
    "asan|the build and tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    "fuzz|the fuzz build and its smoke runs"
    "windows-core|the core cross-compiled with MinGW-w64, its tests under Wine"
    "windows-qt|the Windows Qt (made on a cache miss)"
    "windows|the Windows viewer's build and its GUI tests under Wine"
    "windows-zip|the portable zip, its vantorcl.exe under Wine on a real display"
    "install|the install check"
    "package|the Debian package as a packager checks it"
    "first-command|the packages scripts/run-viewer.sh asks for, and its build without installing"
)

usage() {
    echo "usage: scripts/test.sh [--list | --only NAME,... | --skip NAME,...]" >&2
    exit 2
}

stage_names() {
    local s
    for s in "${stages[@]}"; do
        printf '%s\n' "${s%%|*}"
    done
}

# check_names LIST: every name of the comma-separated LIST is a stage.
check_names() {
    local name
    for name in ${1//,/ }; do
        stage_names | grep -qxF -- "$name" ||
            { echo "scripts/test.sh: no stage \"$name\" (scripts/test.sh --list)" >&2; exit 2; }
    done
}

only=""
skip=""
while [ $# -gt 0 ]; do
    case $1 in
        --list)
            for s in "${stages[@]}"; do
                printf '%-14s %s\n' "${s%%|*}" "${s#*|}"
            done
            exit 0
            ;;
        --only) [ $# -ge 2 ] || usage; only=$2; check_names "$only"; shift 2 ;;
        --only=*) only=${1#--only=}; check_names "$only"; shift ;;
        --skip) [ $# -ge 2 ] || usage; skip=$2; check_names "$skip"; shift 2 ;;
        --skip=*) skip=${1#--skip=}; check_names "$skip"; shift ;;
        *) usage ;;
    esac
done
[ -z "$only" ] || [ -z "$skip" ] || usage

# in_list NAME LIST: whether NAME is one of the comma-separated LIST.
in_list() {
    case ",$2," in *",$1,"*) return 0 ;; esac
    return 1
}

selected() {
    if [ -n "$only" ]; then
        in_list "$1" "$only"
    else
        ! in_list "$1" "$skip"
    fi
}

# What the run makes in temporary folders is its own, in a folder of the run's (TMPDIR for
# every program it starts: test fixtures, desktops, Wine prefixes), so that runs of other
# checkouts on the machine meet none of it; it is removed when the run ends, whether it passes
# or not.
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/vantorcl-test.XXXXXX")
export TMPDIR=$run_dir
wine_used=0
busy_loops=()
summary=()
current=""
current_start=0

# make_temporary VAR: a new temporary folder in VAR, removed at the end.
make_temporary() {
    local dir
    dir=$(mktemp -d)
    printf -v "$1" '%s' "$dir"
}

# Busy loops, one for each core, that keep the machine as loaded as a busy desktop is; each
# also ends by itself once this run is gone, however it ended.
start_busy_loops() {
    local i
    for i in $(seq "$jobs"); do
        (while kill -0 $$ 2>/dev/null; do :; done) &
        busy_loops+=($!)
    done
}

stop_busy_loops() {
    [ ${#busy_loops[@]} -gt 0 ] || return 0
    kill "${busy_loops[@]}" 2>/dev/null || true
    wait "${busy_loops[@]}" 2>/dev/null || true
    busy_loops=()
}

print_summary() {
    [ ${#summary[@]} -gt 0 ] || return 0
    printf '\n==== stage times\n'
    printf '%s\n' "${summary[@]}"
}

finish() {
    local status=$?
    set +e
    stop_busy_loops
    if [ -n "$current" ]; then
        summary+=("$(printf '%-14s %6s  FAILED' "$current" "$(minutes $((SECONDS - current_start)))")")
    fi
    if [ $wine_used -eq 1 ]; then
        scripts/wine-run.sh --end
    fi
    rm -rf "$run_dir"
    print_summary
    exit $status
}
trap finish EXIT
# Interrupted, the run ends through finish too.
trap 'exit 130' INT
trap 'exit 143' TERM

minutes() {
    printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

step() { printf '\n==== %s\n' "$*"; }

# --- what several stages need -------------------------------------------------------------

# The default build, made once in a run.
default_build() {
    [ -z "${default_built:-}" ] || return 0
    cmake --preset default
    cmake --build --preset default -j "$jobs"
    default_built=1
}

# Wine prefixes of this run's own, gone with it.
wine_prefixes() {
    [ $wine_used -eq 0 ] || return 0
    export VANTORCL_WINE_PREFIXES
    make_temporary VANTORCL_WINE_PREFIXES
    wine_used=1
}

windows_qt() {
    [ -z "${windows_qt_done:-}" ] || return 0
    export VANTORCL_QT_WINDOWS
    VANTORCL_QT_WINDOWS=$(scripts/build-qt-windows.sh --jobs "$jobs" | tail -n 1)
    windows_qt_done=1
}

# The tests of a build: those on a real screen a few at a time, since each starts an X
# server and a window manager, and a dozen at once slow one another's frames far past what
# any user's desktop shows (a window framed or placed seconds late); the rest all at once.
desktop_jobs=$((jobs < 4 ? jobs : 4))
run_tests() {
    ctest --preset "$1" -j "$jobs" -LE xvfb
    ctest --preset "$1" -j "$desktop_jobs" -L xvfb
}

# --- the stages -----------------------------------------------------------------------------

stage_format() {
    git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
}

stage_build() {
    default_build
    run_tests default
}

# The desktop tests once more on a machine as loaded as a developer's during a build: they
# wait for what the window manager and the program report, never for a time, so they pass
# there as they do alone.
stage_stress() {
    default_build
    start_busy_loops
    ctest --preset default -j "$desktop_jobs" -L xvfb
    stop_busy_loops
}

stage_tidy() {
    default_build
    scripts/tidy.sh build "$jobs"
}

stage_asan() {
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
    run_tests asan
}

stage_fuzz() {
    cmake --preset fuzz
    cmake --build --preset fuzz -j "$jobs"
    scripts/fuzz-smoke.sh build-fuzz "${FUZZ_SECONDS:-60}"
}

stage_windows_core() {
    wine_prefixes
    cmake --preset windows-core
    cmake --build --preset windows-core -j "$jobs"
    ctest --preset windows-core -j "$jobs"
}

stage_windows_qt() {
    windows_qt
}

stage_windows() {
    wine_prefixes
    windows_qt
    cmake --preset windows
    cmake --build --preset windows -j "$jobs"
    ctest --preset windows -j "$jobs"
}

stage_windows_zip() {
    wine_prefixes
    windows_qt
    if ! selected windows; then
        cmake --preset windows
        cmake --build --preset windows -j "$jobs"
    fi
    scripts/test-windows-viewer.sh build-windows-qt
}

stage_install() {
    scripts/make-package.sh
    scripts/check-install.sh build
}

stage_package() {
    scripts/make-package.sh
    scripts/check-package.sh build
}

stage_first_command() {
    default_build
    scripts/check-first-command.sh build
}

# --- the run --------------------------------------------------------------------------------

step "Debian packages"
scripts/install-deps.sh

for s in "${stages[@]}"; do
    name=${s%%|*}
    selected "$name" || continue
    step "$name: ${s#*|}"
    current=$name
    current_start=$SECONDS
    "stage_${name//-/_}"
    summary+=("$(printf '%-14s %6s' "$name" "$(minutes $((SECONDS - current_start)))")")
    current=""
done

step "all tests passed"
