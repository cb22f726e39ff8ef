#!/usr/bin/env bash
# Builds the benchmark in Release (the `bench` preset, build-bench/) and runs it; the figures
# go to the terminal. Extra arguments go to the benchmark, e.g. --benchmark_filter=sort
# or --benchmark_repetitions=3. Installs missing Debian packages first.
#
# Usage: scripts/bench.sh [benchmark arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))"
build-bench/bench/vantorcl_bench --benchmark_counters_tabular=true "$@"
