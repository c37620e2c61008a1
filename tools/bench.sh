#!/usr/bin/env bash
# Runs the in-process benchmarks in a throw-away home folder, then times orvo-publish building
# the demo release set. Reports only: a slow run never fails.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/.."
bench_home=$(mktemp -d /tmp/orvo-bench.XXXXXX)
trap 'rm -rf "$bench_home"' EXIT
HOME="$bench_home" "$build/bench/orvohub_bench" --benchmark_counters_tabular=true

publish_timing() {
    local releases="$bench_home/releases" runs=() start end run
    python3 tools/demo-data.py releases "$releases" >/dev/null || return 1
    openssl genpkey -algorithm ed25519 -out "$bench_home/signing.pem" 2>/dev/null || return 1
    for run in 1 2 3 4 5; do
        start=$(date +%s%N)
        HOME="$bench_home" PATH="$build/Orvo Hub.app/Contents/Resources/bin:$PATH" \
            "$build/site/orvo-publish" build "$releases" "$bench_home/site-$run" --sign-key "$bench_home/signing.pem" \
            >/dev/null || return 1
        end=$(date +%s%N)
        runs+=("$(((end - start) / 1000000))")
    done
    local median
    median=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p)
    echo "orvo-publish build of the demo releases: median ${median} ms over 5 runs (${runs[*]} ms)"
}

publish_timing || echo "orvo-publish build of the demo releases: not timed (it failed)"
