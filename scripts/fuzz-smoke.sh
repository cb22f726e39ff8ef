#!/usr/bin/env bash
# Short run of each fuzz target: first every saved reproducer of an earlier finding
# (fuzz/regressions/<target>/), then <seconds> of fuzzing over a copy of its seed corpus, so
# the committed corpus is never changed. Fails on any crash, sanitizer report or timeout.
#
# Usage: scripts/fuzz-smoke.sh <build-dir> <seconds>
#   The build directory is one configured with -DVANTORCL_BUILD_FUZZ=ON and clang++.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <build-dir> <seconds>" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(profile_reader_fuzz full_load_fuzz check_fuzz text_search_fuzz)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The targets write their scratch files under TMPDIR; keep them in here.
export TMPDIR="$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

for target in "${targets[@]}"; do
    binary="$build/fuzz/$target"
    if [ ! -x "$binary" ]; then
        echo "fuzz-smoke: $binary is missing" >&2
        exit 1
    fi
    log="$work/$target.log"

    regressions="$root/fuzz/regressions/$target"
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        echo "fuzz-smoke: $target: replaying $(ls -A "$regressions" | wc -l) saved reproducers"
        if ! "$binary" -timeout=10 -rss_limit_mb=2048 "$regressions"/* >"$log" 2>&1; then
            tail -n 60 "$log" >&2
            echo "fuzz-smoke: $target fails on a saved reproducer" >&2
            exit 1
        fi
    fi

    corpus="$work/corpus-$target"
    mkdir "$corpus"
    cp "$root/fuzz/corpus/$target/"* "$corpus/"
    echo "fuzz-smoke: $target: ${seconds}s over $(ls "$corpus" | wc -l) seeds"
    # Crash reproducers land in the work folder; a failing run prints where.
    if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        for artifact in "$work/$target-"*; do
            [ -e "$artifact" ] || continue
            echo "fuzz-smoke: reproducer (base64) $(basename "$artifact"):" >&2
            base64 -w 0 "$artifact" >&2
            echo >&2
        done
        echo "fuzz-smoke: $target failed" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz-smoke: $target: /"
done
echo "fuzz-smoke: all targets ran clean"
