#!/usr/bin/env bash
# The hub left running under Xvfb against a site whose manifest changes every minute and which
# fails every few minutes, with "Check for Updates" and "Update all" clicked every minute so
# installs keep running. Prints: whether it stayed up, its resident memory after the first
# minute and at the end, and how late its 1500 ms tick ever came.
#
#   tools/soak.sh BUILD [MINUTES]   (make soak; SOAK_MINUTES, default 30)
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
minutes=${2:-30}
cd "$(dirname "$0")/.."
. tools/xvfb.sh
. tools/dev-key.sh

app="$build/Orvo Hub.app/Contents/MacOS/Orvo Hub"
tools_bin="$build/Orvo Hub.app/Contents/Resources/bin"
sign_key=$(orvo_dev_signing_key "$build") || exit 1
work=$(mktemp -d /tmp/orvo-soak.XXXXXX)
server=
hub=
finish() {
    [ -n "$hub" ] && { kill "$hub" 2>/dev/null; wait "$hub" 2>/dev/null; }
    [ -n "$server" ] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
    orvo_stop_xvfb
    rm -rf "$work"
}
orvo_start_xvfb --own || { echo "soak: no Xvfb" >&2; exit 1; }
# After Xvfb starts: its helper sets an EXIT trap of its own, which finish replaces and calls.
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
"$build/tests/orvohub_wm_close" --intern 2>/dev/null || true
export HOME="$work/home"
mkdir -p "$HOME"

python3 tools/soak-site.py "$work/site" "$tools_bin" "$sign_key" "$work/port" "$build/site/orvo-publish" &
server=$!
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

PATH="$tools_bin:$PATH" ORVO_SITE_URL="http://127.0.0.1:$port" ORVO_HUB_TRACE_TICKS=1 "$app" 2>"$work/hub.err" &
hub=$!
window=
for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name '^Orvo Hub$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "soak: the hub opened no window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"

rss() { awk '/VmRSS/ { print $2 }' "/proc/$hub/status" 2>/dev/null; }
echo "soak: $minutes minute(s) against http://127.0.0.1:$port (hub pid $hub)"
start=$(date +%s)
rss_first=
rss_peak=0
crashed=0
while [ $(( $(date +%s) - start )) -lt $((minutes * 60)) ]; do
    kill -0 "$hub" 2>/dev/null || { crashed=1; break; }
    elapsed=$(( $(date +%s) - start ))
    # Updates > Check for Updates, then the toolbar's "Update all".
    if [ $((elapsed % 60)) -lt 5 ]; then
        xdotool mousemove $((X + 30)) $((Y + 12)) click 1; sleep 0.5; xdotool key Down Return; sleep 4
        xdotool mousemove $((X + 1240)) $((Y + 24 + 26)) click 1
        xdotool mousemove $((X + 700)) $((Y + 700))
    fi
    now=$(rss)
    [ -n "$now" ] && [ "$now" -gt "$rss_peak" ] && rss_peak=$now
    [ -z "$rss_first" ] && [ "$elapsed" -ge 60 ] && rss_first=$now
    sleep 5
done
rss_end=$(rss)
kill -0 "$hub" 2>/dev/null || crashed=1

late=$(awk '/^orvo-tick / { if (last) { gap = $2 - last; if (gap > worst) worst = gap } last = $2; n++ }
            END { printf "%d %d", worst, n }' "$work/hub.err")
worst_gap=${late% *}
ticks=${late#* }
installs=$(ls "$HOME/Library/Logs/Orvo Hub" 2>/dev/null | wc -l)
echo "soak: stayed up: $([ $crashed -eq 0 ] && echo yes || echo NO)"
echo "soak: resident memory after the first minute ${rss_first:-?} KiB, at the end ${rss_end:-?} KiB," \
     "growth $(( ${rss_end:-0} - ${rss_first:-0} )) KiB (aim: under 5120), peak $rss_peak KiB"
echo "soak: $ticks ticks; the longest gap between two was $worst_gap ms (period 1500; late by more than one period: $([ "$worst_gap" -gt 3000 ] && echo YES || echo no))"
echo "soak: install logs written: $installs; manifest generations served: $(ls -d "$work/site"/gen-* 2>/dev/null | grep -vc partial)"
[ $crashed -eq 0 ]
