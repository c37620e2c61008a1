#!/usr/bin/env bash
# Runs the in-process benchmarks in a throw-away home folder.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bench_home=$(mktemp -d /tmp/orvo-bench.XXXXXX)
trap 'rm -rf "$bench_home"' EXIT
HOME="$bench_home" "$build/bench/orvohub_bench" --benchmark_counters_tabular=true
