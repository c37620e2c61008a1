#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build tree for a bounded time, from its seed corpus in
# fuzz/corpus/<target>. What a run finds is kept in BUILD/fuzz-runs/; the seeds are never written.
# Fails when any target crashes, hangs or runs out of memory.
#   tools/fuzz.sh BUILD SECONDS
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build tree}
seconds=${2:-30}
runs="$build/fuzz-runs"

read -r -a targets < "$build/fuzzers.txt"
passed=0
failed=0

for name in "${targets[@]}"; do
    corpus="$runs/$name/corpus"
    artifacts="$runs/$name/artifacts"
    log="$runs/$name/fuzz.log"
    mkdir -p "$corpus" "$artifacts"

    # One input may take 10 s at most; -max_total_time bounds the run as a whole.
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "fuzz/corpus/$name" > "$log" 2>&1
    status=$?

    runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    units=$(find "$corpus" -type f | wc -l)
    seeds=$(find "fuzz/corpus/$name" -type f | wc -l)

    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        echo "fuzz $name: ${runs_done:-?} runs, ${speed:-?} exec/s, $seeds seeds, $units new inputs, nothing found"
    else
        failed=$((failed + 1))
        echo "fuzz $name: FAILED (exit $status) after ${runs_done:-?} runs; see $log"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|broken promise|.*runtime error)' "$log" | head -n 5
        ls "$artifacts" | sed 's|^|    kept: |'
    fi
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
