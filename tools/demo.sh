#!/usr/bin/env bash
# The whole demo: a made-up release set published with orvo-publish into build/demo/site, signed
# with the build's development key and served on 127.0.0.1, and the hub pointed at it with a demo home folder (never the real one), both made
# afresh on every run. With a display it runs until the window closes or Ctrl-C; without one it
# runs under Xvfb, saves a screenshot and says where. Nothing is left running either way.
set -euo pipefail

# A Mac's hub installs only what its maker's team signed, so the demo release is signed with a
# real identity of that team; make demo asks this before it builds anything.
mac_settings() {
    local missing=() name
    for name in ORVO_SIGNING_IDENTITY ORVO_SIGNING_TEAM_ID; do
        [ -n "${!name:-}" ] || missing+=("$name")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "make demo on a Mac signs the demo release so the hub accepts it: set ${missing[*]}." >&2
    echo "  ORVO_SIGNING_IDENTITY  an Apple Development identity in your keychain," >&2
    echo "                         e.g. \"Apple Development: Your Name (XXXXXXXXXX)\"" >&2
    echo "  ORVO_SIGNING_TEAM_ID   the team of that identity (the OU of its certificate)" >&2
    return 2
}
if [ "${1:-}" = --check-settings ]; then
    [ "$(uname -s)" = Darwin ] || exit 0
    mac_settings
    exit $?
fi

build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/.."
. tools/xvfb.sh
. tools/dev-key.sh

bundle="$build/Orvo Hub.app"
app="$bundle/Contents/MacOS/Orvo Hub"
tools_bin="$bundle/Contents/Resources/bin"
publish="$build/site/orvo-publish"
demo="$build/demo"
releases="$demo/releases"
site="$demo/site"
demo_home="$demo/home"
server_log="$demo/server.log"
shot="$demo/screenshot.png"

hub_pid=""
server_pid=""

# Asks politely, then insists: nothing may outlive the script.
stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

stop_all() {
    stop "$hub_pid"
    hub_pid=""
    stop "$server_pid"
    server_pid=""
    stop "${ORVO_XVFB_PID:-}"
    ORVO_XVFB_PID=""
}

export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
mac=0
[ "$(uname -s)" = Darwin ] && mac=1
# A Mac always has its desktop; Linux without a DISPLAY gets an Xvfb.
headless=0
[ "$mac" = 1 ] || [ -n "${DISPLAY:-}" ] || headless=1
[ "$headless" = 0 ] || orvo_start_xvfb
# Set after Xvfb starts: this trap replaces the one xvfb.sh sets, and stops Xvfb too.
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# On Linux the hub installs only what its bundle's key signed: the demo site is signed with the
# build's development key; the maker's own key never enters the tree.
sign_key=
[ "$mac" = 1 ] || sign_key=$(orvo_dev_signing_key "$build") || exit 1

rm -rf "$releases" "$site" "$demo_home" "$server_log" "$shot" "$demo/keys"
mkdir -p "$demo"
# Archives of a few MiB served at a few MiB/s: the progress bars move for a few seconds, as on a
# real link. The tests keep their small, fast site.
demo_mib_per_s="${ORVO_DEMO_MIB_PER_S:-3}"
python3 tools/demo-data.py releases "$releases" 6
python3 tools/demo-data.py home "$demo_home"
if [ "$mac" = 1 ]; then
    # The real codesign signs the demo's bundles with the identity; the hub built for its team
    # accepts nothing else, an ad hoc signature included.
    mac_settings || exit 2
    built_team=$(sed -n 's/^ORVO_SIGNING_TEAM_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
    if [ "$built_team" != "$ORVO_SIGNING_TEAM_ID" ]; then
        echo "demo: $build was built for the team '${built_team}', not $ORVO_SIGNING_TEAM_ID: run make demo again" >&2
        exit 2
    fi
    # The list is signed with the build's development key, which a build without the maker's trusts.
    "$publish" build "$releases" "$site" --manifest-key "$build/signing/dev-key.pem"
else
    PATH="$tools_bin:$PATH" "$publish" build "$releases" "$site" --sign-key "$sign_key"
fi

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Another program may take the port between the look-up and the bind; then try another.
port=""
for _ in 1 2 3 4 5; do
    candidate=$(free_port)
    python3 tools/demo-server.py "$site" "$candidate" "$demo_mib_per_s" >"$server_log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 50); do
        if curl -fsS -o /dev/null "http://127.0.0.1:$candidate/manifest.json" 2>/dev/null; then
            port=$candidate
            break 2
        fi
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    stop "$server_pid"
    server_pid=""
done
if [ -z "$port" ]; then
    echo "demo: could not start the site server (see $server_log)" >&2
    exit 1
fi
site_url="http://127.0.0.1:$port"

ORVO_SITE_URL="$site_url" HOME="$demo_home" PATH="$tools_bin:$PATH" "$app" &
hub_pid=$!

if [ "$headless" -eq 0 ]; then
    echo "Orvo Hub on the demo site $site_url with HOME=$demo_home"
    echo "Close the window or press Ctrl-C to stop."
    wait "$hub_pid" || true
    hub_pid=""
    exit 0
fi

window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --name '^Orvo Hub$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$hub_pid" 2>/dev/null || break
    sleep 0.2
done
if [ -z "$window" ]; then
    if kill -0 "$hub_pid" 2>/dev/null; then
        echo "demo: the hub showed no window" >&2
    else
        echo "demo: the hub ended without a window (only one Orvo Hub runs at a time: is another open?)" >&2
    fi
    exit 1
fi

# The window shows what the site said once the hub has fetched the manifest and repainted.
for _ in $(seq 1 100); do
    grep -q 'GET /manifest.json.signed?t=' "$server_log" && break
    sleep 0.1
done
sleep 2

eval "$(xdotool getwindowgeometry --shell "$window")"
import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$shot"
stop_all

notes_dir="$demo_home/Library/Application Support/Velquor/Hub/notes"
fetches=$(grep -c 'GET /manifest.json.signed?t=' "$server_log" || true)
notes=$(find "$notes_dir" -name '*.txt' 2>/dev/null | wc -l)
echo "No display: ran the hub under Xvfb against $site_url (manifest fetched $fetches time(s), $notes patch-notes files written)."
echo "Screenshot: $shot"
