#!/usr/bin/env bash
# Starts the hub from the build tree with a demo home folder, never the real one. Without a
# display it runs under Xvfb, saves a screenshot and says where.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/.."
. tools/xvfb.sh

app="$build/Orvo Hub.app/Contents/MacOS/Orvo Hub"
demo_home="$build/demo/home"
mkdir -p "$demo_home"

# The demo home has no X authority file; keep using the real one.
export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"

if [ -n "${DISPLAY:-}" ]; then
    echo "Starting Orvo Hub with HOME=$demo_home (close the window or press Ctrl-C to stop)"
    HOME="$demo_home" exec "$app"
fi

orvo_start_xvfb
hub=
stop()
{
    if [ -n "$hub" ]; then
        kill "$hub" 2>/dev/null || true
        wait "$hub" 2>/dev/null || true
    fi
    orvo_stop_xvfb
}
trap stop EXIT

HOME="$demo_home" "$app" &
hub=$!

window=
for _ in $(seq 1 200); do
    window=$(xdotool search --name '^Orvo Hub$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    if ! kill -0 "$hub" 2>/dev/null; then
        echo "the hub ended without opening a window (is another Orvo Hub running?)" >&2
        exit 1
    fi
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "the hub opened no window within 20 s" >&2
    exit 1
fi

# Give it a moment to paint its first frame.
sleep 1
shot="$build/demo/screenshot.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
echo "No display: ran the hub under Xvfb. Screenshot: $shot"
