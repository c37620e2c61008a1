#!/usr/bin/env bash
# Runs the built hub under an Xvfb of its own with a fixture home (one plugin installed, the site
# unreachable), takes a screenshot of its window and compares it with the same frame painted
# headless.
#
#   paint-window-test.sh APP FRAME_COMPARE ARTEFACT_DIR
#
# Leaves paint-window.png, paint-headless.png and the hub's output in ARTEFACT_DIR.
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 APP FRAME_COMPARE ARTEFACT_DIR" >&2
    exit 64
fi
app=$1
compare=$2
artefacts=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/xvfb.sh"

title='Orvo Hub'
hub=
fixture_home=

abort() {
    echo "FAIL: $*" >&2
    exit 1
}

cleanup() {
    if [ -n "$hub" ] && kill -0 "$hub" 2>/dev/null; then
        kill -TERM "$hub" 2>/dev/null
        for _ in $(seq 1 30); do
            kill -0 "$hub" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$hub" 2>/dev/null
        wait "$hub" 2>/dev/null
    fi
    orvo_stop_xvfb
    [ -z "$fixture_home" ] || rm -rf "$fixture_home"
}

orvo_start_xvfb --own || abort "could not start Xvfb"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fixture_home=$(mktemp -d "${TMPDIR:-/tmp}/orvo-paint-home.XXXXXX") || abort "cannot make a home folder"
export HOME="$fixture_home"
# Nothing answers on port 9, so every item the site never listed reads Offline, as headless.
export ORVO_SITE_URL=http://127.0.0.1:9
plist="$HOME/Library/Audio/Plug-Ins/Components/Korvel.component/Contents/Info.plist"
mkdir -p "$(dirname "$plist")"
printf '<plist><dict><key>CFBundleShortVersionString</key><string>2.0.3</string></dict></plist>\n' >"$plist"

mkdir -p "$artefacts" || abort "cannot make $artefacts"
shot="$artefacts/paint-window.png"
rm -f "$shot" "$artefacts/paint-headless.png" "$artefacts/paint-window.log"


# Keep the pointer off the window, so no row is hovered.
xdotool mousemove 0 0 2>/dev/null

"$app" >"$artefacts/paint-window.log" 2>&1 &
hub=$!

window=
for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$hub" 2>/dev/null || abort "the hub ended without a window; see $artefacts/paint-window.log"
    sleep 0.1
done
[ -n "$window" ] || abort "no window titled '$title' appeared within 20 s"

# The start-up fetch fails at once; give the frame after it and the first tick time to show.
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")" || abort "cannot read the window's geometry"
# On Linux the window's own menu bar (24 px) sits above the hub component; compare the component.
menu_bar=24
import -window root -crop "${WIDTH}x$((HEIGHT - menu_bar))+${X}+$((Y + menu_bar))" +repage "$shot" 2>/dev/null \
    || abort "could not take a screenshot"
echo "screenshot: $shot (${WIDTH}x${HEIGHT})"

"$compare" "$shot" "$artefacts/paint-headless.png"
status=$?
[ "$status" -eq 0 ] && echo "paint window test: every point matches" || echo "paint window test: the frames differ" >&2
exit "$status"
