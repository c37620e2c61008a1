#!/usr/bin/env bash
# The hub updating itself, for real: a 1.7.0 hub started from a bundle in a temporary folder,
# a signed 1.8.0 release on a site served on 127.0.0.1, and the update started from the Updates
# menu. The old process must quit, and the bundle at the same path must be 1.8.0 and running.
# Then the refusals: a tampered archive (its hash no longer the manifest's), an unsigned one and
# one signed by another key (the manifest's hash made to match, so the signature is what refuses),
# the maker's signed older hub under the newer version, a missing one; each must end in "failed"
# with the old bundle untouched and still running.
#
#   self-update-test.sh OLD_APP NEW_APP PUBLISH WM_HELPER ARTEFACT_DIR
set -uo pipefail

[ $# -eq 5 ] || { echo "usage: $0 OLD_APP NEW_APP PUBLISH WM_HELPER ARTEFACT_DIR" >&2; exit 64; }
old_app=$1
new_app=$2
publish=$3
wm_helper=$4
artefacts=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/window-waits.sh"
checks_name="self-update test"
. "$here/../support/checks.sh"
. "$here/../../tools/xvfb.sh"

title='Orvo Hub'
menu_bar=24

work=
server=
hub_pids() { pgrep -f "^$installed/Contents/MacOS/Orvo Hub" 2>/dev/null; }
stop_hubs() {
    local pid
    for pid in $(hub_pids); do kill -TERM "$pid" 2>/dev/null; done
    for _ in $(seq 1 50); do [ -z "$(hub_pids)" ] && break; sleep 0.1; done
    for pid in $(hub_pids); do kill -KILL "$pid" 2>/dev/null; done
}
cleanup() {
    [ -n "$work" ] && stop_hubs
    [ -n "$server" ] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
    orvo_stop_xvfb
    [ -n "$work" ] && rm -rf "$work"
}

orvo_start_xvfb --own || abort "could not start Xvfb"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
"$wm_helper" --intern || abort "$wm_helper --intern failed"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvo-self-update.XXXXXX") || abort "no temporary folder"
export HOME="$work/home"
mkdir -p "$HOME" "$artefacts"
installed="$work/Apps/Orvo Hub.app"
logs="$HOME/Library/Logs/Orvo Hub"
tools="$old_app/Contents/Resources/bin"

# A throw-away maker's key, and another key nobody trusts.
openssl genpkey -algorithm ed25519 -out "$work/maker.pem" 2>/dev/null || abort "openssl cannot make a key"
openssl pkey -in "$work/maker.pem" -pubout -out "$work/maker.pub.pem"
openssl genpkey -algorithm ed25519 -out "$work/other.pem" 2>/dev/null

# The installed hub carries the maker's public key, as a release build does.
install_old() {
    rm -rf "$installed"
    mkdir -p "$(dirname "$installed")"
    cp -a "$old_app" "$installed"
    cp "$work/maker.pub.pem" "$installed/Contents/Resources/signing-key.pem"
}
digest() { (cd "$1" && find . -printf '%p %m %s\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum) | sha256sum; }
version_of() { sed -n '/CFBundleShortVersionString/{n;s/.*<string>\(.*\)<\/string>.*/\1/p}' "$1/Contents/Info.plist"; }

releases="$work/releases"
mkdir -p "$releases/hub/1.8.0"
cp -a "$new_app" "$releases/hub/1.8.0/Orvo Hub.app"
cp "$work/maker.pub.pem" "$releases/hub/1.8.0/Orvo Hub.app/Contents/Resources/signing-key.pem"
site="$work/site"
PATH="$tools:$PATH" "$publish" build "$releases" "$site" --sign-key "$work/maker.pem" \
    --manifest-key "$ORVO_MANIFEST_KEY" >/dev/null \
    || abort "orvo-publish could not build the site"
archive="$site/hub/1.8.0/Orvo Hub.app.zip"
[ -f "$archive" ] || abort "the site has no hub archive"
cp "$archive" "$work/good.zip"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# The site, with its archives sent as over a slow link (ten pieces over a second and a half), so
# the script's download loop has time to log its progress.
python3 - "$site" "$port" >"$work/server.log" 2>&1 <<'PY' &
import functools, http.server, sys, time

class SlowArchives(http.server.SimpleHTTPRequestHandler):
    def copyfile(self, source, outputfile):
        if not self.path.endswith(".zip"):
            return super().copyfile(source, outputfile)
        data = source.read()
        step = max(1, -(-len(data) // 10))
        for start in range(0, len(data), step):
            outputfile.write(data[start:start + step])
            outputfile.flush()
            time.sleep(0.15)

handler = functools.partial(SlowArchives, directory=sys.argv[1])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler).serve_forever()
PY
server=$!
for _ in $(seq 1 50); do curl -fsS -o /dev/null "http://127.0.0.1:$port/manifest.json.signed" && break; sleep 0.1; done

window_of() { # pid
    local w
    for w in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')" = "$1" ] && { echo "$w"; return 0; }
    done
    return 1
}
wait_window() { # pid -> window id
    local w
    for _ in $(seq 1 200); do
        w=$(window_of "$1") && { echo "$w"; return 0; }
        alive "$1" || return 1
        sleep 0.1
    done
    return 1
}
start_hub() {
    ORVO_SITE_URL="http://127.0.0.1:$port" "$installed/Contents/MacOS/Orvo Hub" >>"$artefacts/self-update-hub.log" 2>&1 &
    hub=$!
    window=$(wait_window "$hub") || abort "the hub opened no window (is another Orvo Hub running on this machine?)"
    # The start-up fetch has to come back before the menu offers the update; a sanitized hub on a
    # busy machine takes seconds more than a plain one, so wait for the offer itself.
    for _ in $(seq 1 60); do
        offers_update && return 0
        sleep 0.5
    done
    abort "the hub never offered the update in its sidebar"
}
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$artefacts/self-update-$1.png" 2>/dev/null; }
# Whether the sidebar offers the update: its hub line turns red.
offers_update() {
    local red
    eval "$(xdotool getwindowgeometry --shell "$window")"
    shot now
    red=$(convert "$artefacts/self-update-now.png" -crop "150x20+34+$((menu_bar + 330))" +repage -format '%c' histogram:info:- 2>/dev/null \
        | grep -ciE '#(D9452B|D[0-9A-F]4[0-9A-F]2[0-9A-F])' || true)
    [ "${red:-0}" -gt 0 ]
}
# Updates > Update Orvo Hub, with the mouse and the keyboard as a user would; returns once the hub
# has started the update (it writes "running" to the status file).
start_update_from_menu() {
    local i
    eval "$(xdotool getwindowgeometry --shell "$window")"
    rm -f "$logs/hub-update.status"
    xdotool mousemove $((X + 30)) $((Y + menu_bar / 2)) click 1
    wait_for_menu 100
    sleep 0.3
    xdotool key Down Down Down Return
    for i in $(seq 1 100); do
        [ -s "$logs/hub-update.status" ] && return 0
        [ $((i % 10)) -eq 0 ] && nudge
        sleep 0.2
    done
    fail "Updates > Update Orvo Hub started no update within 20 s"
}

# --- The update itself ---------------------------------------------------------------------------
install_old
start_hub
old_pid=$hub
start_update_from_menu
for _ in $(seq 1 300); do alive "$old_pid" || break; sleep 0.1; done
alive "$old_pid" && abort "the 1.7.0 hub did not quit within 30 s (status: $(cat "$logs/hub-update.status" 2>/dev/null))"
ok "the 1.7.0 hub quit"

new_pid=
for _ in $(seq 1 200); do
    new_pid=$(hub_pids | head -n 1)
    [ -n "$new_pid" ] && break
    sleep 0.1
done
[ -n "$new_pid" ] || abort "no hub is running from $installed after the update"
window=$(wait_window "$new_pid") || abort "the reopened hub opened no window"
[ "$(version_of "$installed")" = 1.8.0 ] && ok "the bundle at the same path is 1.8.0" || fail "the bundle is $(version_of "$installed")"
[ "$(readlink "/proc/$new_pid/exe")" = "$installed/Contents/MacOS/Orvo Hub" ] \
    && ok "the running hub is the new bundle's" || fail "pid $new_pid runs $(readlink "/proc/$new_pid/exe")"
grep -q '\[100%\]' "$logs/hub-update.log" && ok "the log shows [100%]" || fail "no [100%] in the log"
markers=$(grep -oE '^\[ [0-9]+%\]$' "$logs/hub-update.log" | tr -dc '0-9\n')
highest=$(sort -n <<<"$markers" | tail -n 1)
if [ "$(wc -l <<<"$markers")" -ge 2 ] && [ "${highest:-0}" -gt 0 ] && [ "$highest" -le 95 ]; then
    ok "the log shows the download's progress, up to $highest%"
else
    fail "the download's progress markers are '$(tr '\n' ' ' <<<"$markers")', not two or more rising to at most 95"
fi
[ "$(cat "$logs/hub-update.status")" = done ] && ok "the status file says done" || fail "status: $(cat "$logs/hub-update.status")"
ls -a "$(dirname "$installed")" | grep -q 'orvo-' && fail "the switch left files beside the bundle"
eval "$(xdotool getwindowgeometry --shell "$window")"
shot updated
stop_hubs

# --- The refusals --------------------------------------------------------------------------------
# The manifest's hash made to match whatever the archive now is.
rehash() {
    python3 - "$site/manifest.json" "$archive" <<'PY'
import hashlib, json, sys
manifest = json.load(open(sys.argv[1]))
body = open(sys.argv[2], "rb").read()
manifest["hub"]["sha256"] = hashlib.sha256(body).hexdigest()
manifest["hub"]["size"] = len(body)  # the download is capped at the named size
json.dump(manifest, open(sys.argv[1], "w"))
PY
    "$publish" sign "$site" --manifest-key "$ORVO_MANIFEST_KEY" >/dev/null || abort "cannot sign the site's list again"
}
refuse() { # name [log text]
    install_old
    local before
    before=$(digest "$installed")
    start_hub
    local pid=$hub
    start_update_from_menu
    local status=
    for _ in $(seq 1 300); do
        status=$(cat "$logs/hub-update.status" 2>/dev/null)
        [ "$status" = failed ] && break
        sleep 0.1
    done
    [ "$status" = failed ] && ok "$1: the status file says failed" || fail "$1: status is '$status'"
    sleep 2 # a tick to read it
    alive "$pid" && ok "$1: the old hub is still running" || fail "$1: the old hub is gone"
    # It takes the failure back on its tick; a slow one a few ticks later.
    for _ in $(seq 1 20); do
        offers_update && break
        sleep 0.5
    done
    [ "$(digest "$installed")" = "$before" ] && ok "$1: the installed bundle is untouched" || fail "$1: the bundle changed"
    if [ $# -gt 1 ]; then
        grep -qF "$2" "$logs/hub-update.log" && ok "$1: the log says '$2'" || fail "$1: no '$2' in the log"
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    shot "$1"
    offers_update && ok "$1: the sidebar offers the update again" || fail "$1: no red hub line in the sidebar"
    stop_hubs
}

# One byte of the archive changed.
cp "$work/good.zip" "$archive"
python3 - "$archive" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0xFF
open(sys.argv[1], "wb").write(data)
PY
refuse tampered "Checksum failed: http://127.0.0.1:$port/hub/1.8.0/Orvo%20Hub.app.zip"

# A well-formed archive whose bundle carries no signature.
rm -f "$archive"
PATH="$tools:$PATH" ditto -c -k --keepParent "$releases/hub/1.8.0/Orvo Hub.app" "$archive"
rehash
refuse unsigned "is not signed"

# Signed, but by a key the hub does not trust.
rm -rf "$work/other-signed" && mkdir -p "$work/other-signed"
PATH="$tools:$PATH" ditto "$releases/hub/1.8.0/Orvo Hub.app" "$work/other-signed/Orvo Hub.app"
PATH="$tools:$PATH" codesign --sign "$work/other.pem" "$work/other-signed/Orvo Hub.app"
rm -f "$archive"
PATH="$tools:$PATH" ditto -c -k --keepParent "$work/other-signed/Orvo Hub.app" "$archive"
rehash
refuse "another key" "is not signed by the maker's key"

# The maker's own older hub, signed, served where the site names 1.8.0: a roll-back the signature
# cannot tell, refused by the bundle's version.
rm -rf "$work/older" && mkdir -p "$work/older"
PATH="$tools:$PATH" ditto "$old_app" "$work/older/Orvo Hub.app"
cp "$work/maker.pub.pem" "$work/older/Orvo Hub.app/Contents/Resources/signing-key.pem"
PATH="$tools:$PATH" codesign --sign "$work/maker.pem" "$work/older/Orvo Hub.app"
rm -f "$archive"
PATH="$tools:$PATH" ditto -c -k --keepParent "$work/older/Orvo Hub.app" "$archive"
rehash
refuse "older hub" "the new bundle is version 1.7.0, not the 1.8.0 the site named"

rm -f "$archive"
refuse missing

[ $failures -eq 0 ] || { echo "self-update test: $failures check(s) failed" >&2; exit 1; }
echo "self-update test: every check passed"
