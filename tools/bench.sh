#!/usr/bin/env bash
# Runs the in-process benchmarks, then launches the hub and a bare JUCE window under an Xvfb of
# its own against the demo site, times orvo-publish, and writes BENCHMARKS.md from all of it.
# Every program runs in a throw-away home folder. Reports only: a slow run never fails.
# BENCH_JUCE8_BUILD, when it names a build tree (made with JUCE 8.0.9), adds that build's start,
# memory and tick to the table as a second column, measured in the same run.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/.."
. tools/xvfb.sh

bench_home=$(mktemp -d /tmp/orvo-bench.XXXXXX)
server_pid=""
cleanup() {
    [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
    orvo_stop_xvfb
    rm -rf "$bench_home"
}
trap cleanup EXIT

hub_app="$build/Orvo Hub.app/Contents/MacOS/Orvo Hub"
bare_app=$(find "$build/bench/orvohub_bare_window_artefacts" -type f -name 'Orvo Bare Window' | head -n 1)
tools_bin="$build/Orvo Hub.app/Contents/Resources/bin"
inprocess="$bench_home/inprocess.json"
apps="$bench_home/apps.json"
publish_txt="$bench_home/publish.txt"
inprocess8="$bench_home/inprocess-juce8.json"
apps8="$bench_home/apps-juce8.json"

juce8=""
if [ -n "${BENCH_JUCE8_BUILD:-}" ]; then
    if [ -x "${BENCH_JUCE8_BUILD}/Orvo Hub.app/Contents/MacOS/Orvo Hub" ] && [ -x "${BENCH_JUCE8_BUILD}/bench/orvohub_bench" ]; then
        juce8=$(cd "$BENCH_JUCE8_BUILD" && pwd)
    else
        echo "bench: $BENCH_JUCE8_BUILD is not a built tree with the hub and its benchmarks; one column only" >&2
    fi
fi

# Headless: a DISPLAY left in the environment may be someone else's screen.
env -u DISPLAY HOME="$bench_home" "$build/bench/orvohub_bench" --benchmark_counters_tabular=true \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$inprocess" --benchmark_out_format=json

# The other build's tick, the only in-process figure its column shows.
if [ -n "$juce8" ]; then
    env -u DISPLAY HOME="$bench_home" "$juce8/bench/orvohub_bench" --benchmark_counters_tabular=true \
        --benchmark_filter='BM_TickNothingChanged|BM_TickWithAFrame' \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_out="$inprocess8" --benchmark_out_format=json ||
        echo "bench: the JUCE 8 build's benchmarks did not run" >&2
fi

releases="$bench_home/releases"
python3 tools/demo-data.py releases "$releases" >/dev/null
openssl genpkey -algorithm ed25519 -out "$bench_home/signing.pem" 2>/dev/null
# The list is signed with the build's development key, which the hub measured below trusts.

publish_timing() {
    local runs=() start end run
    for run in 1 2 3 4 5; do
        start=$(date +%s%N)
        HOME="$bench_home" PATH="$tools_bin:$PATH" \
            "$build/site/orvo-publish" build "$releases" "$bench_home/site-$run" --sign-key "$bench_home/signing.pem" \
            --manifest-key "$build/signing/dev-key.pem" >/dev/null || return 1
        end=$(date +%s%N)
        runs+=("$(((end - start) / 1000000))")
    done
    local median
    median=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p)
    echo "orvo-publish build of the demo releases: median ${median} ms over 5 runs (${runs[*]} ms)"
}

publish_timing | tee "$publish_txt" || echo "orvo-publish build of the demo releases: not timed (it failed)" | tee "$publish_txt"

# The signature check every install and self-update runs before it replaces a bundle: the bundle's
# codesign on a signed 40 MiB bundle (a 24 MiB executable and sixteen 1 MiB resources).
signature_timing() {
    local bundle="$bench_home/Big.app" runs=() start end run i
    mkdir -p "$bundle/Contents/MacOS" "$bundle/Contents/Resources"
    printf '<plist version="1.0"><dict><key>CFBundleShortVersionString</key><string>1.0.0</string></dict></plist>\n' \
        >"$bundle/Contents/Info.plist"
    head -c $((24 * 1024 * 1024)) /dev/urandom >"$bundle/Contents/MacOS/Big"
    for i in $(seq 1 16); do head -c $((1024 * 1024)) /dev/urandom >"$bundle/Contents/Resources/r$i.dat"; done
    openssl pkey -in "$bench_home/signing.pem" -pubout -out "$bench_home/signing.pub.pem" 2>/dev/null || return 1
    "$tools_bin/codesign" --sign "$bench_home/signing.pem" "$bundle" || return 1
    for run in 1 2 3 4 5; do
        start=$(date +%s%N)
        "$tools_bin/codesign" --verify --deep --strict --key "$bench_home/signing.pub.pem" "$bundle" || return 1
        end=$(date +%s%N)
        runs+=("$(((end - start) / 1000000))")
    done
    local median
    median=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p)
    echo "codesign --verify of a signed 40 MiB bundle: median ${median} ms over 5 runs (${runs[*]} ms)"
}

{ echo; signature_timing || echo "codesign --verify of a 40 MiB bundle: not timed (it failed)"; } | tee -a "$publish_txt"

# The demo site, served on 127.0.0.1, and the demo home every launch starts from a copy of.
site="$bench_home/site-1"
template="$bench_home/home-template"
python3 tools/demo-data.py home "$template" >/dev/null
port=""
for _ in 1 2 3 4 5; do
    candidate=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    python3 -m http.server --bind 127.0.0.1 --directory "$site" "$candidate" >"$bench_home/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 50); do
        if curl -fsS -o /dev/null "http://127.0.0.1:$candidate/manifest.json" 2>/dev/null; then
            port=$candidate
            break 2
        fi
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
done

xvfb_ok=0
if [ -n "$port" ] && orvo_start_xvfb --own; then
    xvfb_ok=1
fi
# Starting Xvfb sets an EXIT trap of its own; cleanup replaces it and stops Xvfb and the server.
trap cleanup EXIT

if [ "$xvfb_ok" -eq 1 ] && "$build/tests/orvohub_wm_close" --intern; then
    python3 tools/bench-app.py "$hub_app" "$bare_app" "http://127.0.0.1:$port" "$template" "$apps" ||
        echo "bench: the launches were not timed" >&2
    if [ -n "$juce8" ]; then
        bare8=$(find "$juce8/bench/orvohub_bare_window_artefacts" -type f -name 'Orvo Bare Window' | head -n 1)
        python3 tools/bench-app.py "$juce8/Orvo Hub.app/Contents/MacOS/Orvo Hub" "$bare8" "http://127.0.0.1:$port" \
            "$template" "$apps8" || echo "bench: the JUCE 8 build's launches were not timed" >&2
    fi
else
    echo "bench: no site server or no Xvfb; the launches were not timed" >&2
fi

if [ -n "$juce8" ]; then
    python3 tools/bench-report.py "$inprocess" "$apps" "$publish_txt" BENCHMARKS.md "$inprocess8" "$apps8"
else
    python3 tools/bench-report.py "$inprocess" "$apps" "$publish_txt" BENCHMARKS.md
fi
echo "bench: wrote BENCHMARKS.md"
