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

export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
headless=0
[ -n "${DISPLAY:-}" ] || headless=1
orvo_start_xvfb

if [ "$headless" -eq 0 ]; then
    echo "Starting Orvo Hub with HOME=$demo_home (close the window or press Ctrl-C to stop)"
    HOME="$demo_home" exec "$app"
fi

HOME="$demo_home" "$app" &
hub=$!
trap 'kill $hub 2>/dev/null || true; kill ${ORVO_XVFB_PID:-} 2>/dev/null || true' EXIT
sleep 4
shot="$build/demo/screenshot.png"
import -display "$DISPLAY" -window root -crop 1280x900+0+0 "$shot" 2>/dev/null || true
window=$(xdotool search --name '^Orvo Hub$' 2>/dev/null | head -n 1 || true)
if [ -n "$window" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$shot"
fi
echo "No display: ran the hub under Xvfb. Screenshot: $shot"
