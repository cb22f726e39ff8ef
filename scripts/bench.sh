#!/usr/bin/env bash
# Builds the benchmark in Release (build-bench/) and runs it; the figures go to the terminal.
# Extra arguments go to the benchmark, e.g. --benchmark_filter=sort or
# --benchmark_repetitions=3. Installs missing Debian packages first.
#
# Usage: scripts/bench.sh [benchmark arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVANTORCL_WITH_QT=OFF -DVANTORCL_BUILD_TESTS=OFF -DVANTORCL_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target vantorcl_bench
build-bench/bench/vantorcl_bench --benchmark_counters_tabular=true "$@"
