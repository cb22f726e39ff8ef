#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the project's own C++ sources, with the
# compile commands of a configured build. Fails on any finding.
#
# Usage: scripts/tidy.sh [build dir] [jobs]     (defaults: build, the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=${2:-$(nproc)}
[ -f "$build/compile_commands.json" ] || {
    echo "tidy: $build/compile_commands.json is missing; configure first (cmake --preset default)" >&2
    exit 1
}

# Every source file the build compiles, save the generated ones (moc, resources) under the
# build folder; the fuzz targets are compiled by the fuzz build alone.
root=$PWD
mapfile -t files < <(git ls-files -- '*.cpp' | grep -v '^fuzz/' | sed "s|^|$root/|")
# run-clang-tidy takes regular expressions; anchor each path so it names that file alone.
patterns=()
for f in "${files[@]}"; do
    patterns+=("^$(printf '%s' "$f" | sed 's/[.[\*^$+?(){}|]/\\&/g')\$")
done
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "${patterns[@]}"
