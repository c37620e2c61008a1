#!/usr/bin/env bash
# The hub quitting in the middle of an update: the real hub under an Xvfb of its own, in a fresh
# home folder, updating Korvel from a site on 127.0.0.1 whose archives trickle in, is quit by
# SIGTERM, SIGINT and the window manager's close request in turn. Each time the install script
# and everything it started (curl above all) must end with the hub, and the installed Korvel
# stays the old one.
#
#   quit-test.sh APP CLOSE_HELPER ARTEFACT_DIR
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 APP CLOSE_HELPER ARTEFACT_DIR" >&2
    exit 64
fi
app=$1
close_helper=$2
artefacts=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/window-waits.sh"
checks_name="quit test"
. "$here/../support/checks.sh"
repo=$(cd "$here/../.." && pwd)
bundle=$(cd "$(dirname "$app")/../.." && pwd)
. "$repo/tools/xvfb.sh"

title='Orvo Hub'
H=900
# Under ThreadSanitizer (ORVO_WINDOW_TSAN=1) the hub reads its input and quits much more slowly.
quit_tenths=150
[ "${ORVO_WINDOW_TSAN:-0}" = 1 ] && quit_tenths=600


hub=
server=
scratch=



# What of process group $1 still runs (zombies have ended), one "pid args" a line.
running_in_group() {
    ps -eo pgid=,stat=,pid=,args= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

job_group=
cleanup() {
    stop_process "$hub"
    # A failed check can leave the job's programs running; they are this test's to end.
    if [ -n "$job_group" ] && [ -n "$(running_in_group "$job_group")" ]; then
        kill -KILL -- "-$job_group" 2>/dev/null
    fi
    stop_process "$server"
    orvo_stop_xvfb
    [ -z "$scratch" ] || rm -rf "$scratch"
}

orvo_start_xvfb --own || abort "could not start Xvfb"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvo-quit.XXXXXX") || abort "cannot make a scratch folder"
export HOME="$scratch/home"
mkdir -p "$HOME"
mkdir -p "$artefacts" || abort "cannot make $artefacts"
rm -f "$artefacts"/quit-*.log

# --- the download site: Korvel 1.1.0, with archives that take minutes to arrive ------------------
site="$scratch/site"
stage="$scratch/stage"
mkdir -p "$site/Korvel" "$stage"

plist() {
    mkdir -p "$1/Contents"
    local name=${1##*/} kind=au
    [ "${name##*.}" = vst3 ] && kind=vst3
    printf '<plist version="1.0"><dict><key>CFBundleExecutable</key><string>%s</string><key>CFBundleIdentifier</key><string>com.velquor.%s.%s</string><key>CFBundleShortVersionString</key><string>%s</string></dict></plist>\n' \
        "${name%.*}" "$(echo "${name%.*}" | tr 'A-Z' 'a-z')" "$kind" "$2" >"$1/Contents/Info.plist"
}

for kind in component vst3; do
    plist "$stage/Korvel.$kind" 1.1.0
    # Random bytes do not compress: the archive stays about this large.
    mkdir -p "$stage/Korvel.$kind/Contents/Resources"
    head -c 400000 /dev/urandom >"$stage/Korvel.$kind/Contents/Resources/data"
    "$bundle/Contents/Resources/bin/ditto" -c -k --keepParent "$stage/Korvel.$kind" "$site/Korvel/$kind.zip" ||
        abort "cannot archive Korvel.$kind"
done
au_size=$(stat -c %s "$site/Korvel/component.zip")
vst3_size=$(stat -c %s "$site/Korvel/vst3.zip")

cat >"$site/manifest.json" <<EOF
{
  "items": {
    "Korvel": { "version": "1.1.0", "au": "Korvel/component.zip", "auSize": $au_size,
                "auSha256": "$(shasum -a 256 "$site/Korvel/component.zip" | cut -d' ' -f1)",
                "vst3": "Korvel/vst3.zip", "vst3Size": $vst3_size,
                "vst3Sha256": "$(shasum -a 256 "$site/Korvel/vst3.zip" | cut -d' ' -f1)", "notes": "1.1.0\\n- Warmer" }
  }
}
EOF
"$ORVO_PUBLISH" sign "$site" --manifest-key "$ORVO_MANIFEST_KEY" >/dev/null || abort "cannot sign the site's list"

# 2 KiB a second: the first archive takes over three minutes.
python3 -u "$here/trickle-site.py" "$site" 1024 0.5 >"$artefacts/quit-site.log" 2>&1 &
server=$!
port=
for _ in $(seq 1 100); do
    port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$artefacts/quit-site.log")
    [ -n "$port" ] && break
    alive "$server" || break
    sleep 0.1
done
[ -n "$port" ] || abort "the site server did not start; see $artefacts/quit-site.log"
export ORVO_SITE_URL="http://127.0.0.1:$port"

# --- what the user has: Korvel 1.0.0 -------------------------------------------------------------
components="$HOME/Library/Audio/Plug-Ins/Components"
vst3s="$HOME/Library/Audio/Plug-Ins/VST3"
plist "$components/Korvel.component" 1.0.0
plist "$vst3s/Korvel.vst3" 1.0.0
version_of() { sed -n 's:.*<string>\(.*\)</string>.*:\1:p' "$1/Contents/Info.plist" 2>/dev/null; }

notes="$HOME/Library/Application Support/Velquor/Hub/notes/Korvel.txt"
script="$HOME/Library/Application Support/Velquor/Hub/install-Korvel.sh"

# A window manager interns these before any client starts; on a bare Xvfb nothing does, and
# JUCE then opens its window without WM_DELETE_WINDOW.
"$close_helper" --intern || abort "$close_helper --intern failed"

# The pid of the install script the hub runs, or nothing.
script_pid() {
    ps -eo pid=,ppid=,args= | awk -v h="$hub" -v s="/bin/bash $script" '$2 == h && index($0, s) { print $1; exit }'
}

# The pid of a curl the script $1 runs, or nothing.
curl_of() {
    ps -eo pid=,ppid=,args= | awk -v p="$1" '$2 == p && $3 ~ /(^|\/)curl$/ { print $1; exit }'
}

# One quit: starts the hub, lets it start Korvel's update, quits it by $1 while curl downloads,
# and checks what is left.
quit_mid_download() {
    local how=$1 window='' wx wy job='' curl='' _ status
    rm -f "$notes"
    xdotool mousemove 0 0
    "$app" >"$artefacts/quit-$how.log" 2>&1 &
    hub=$!

    for _ in $(seq 1 200); do
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        alive "$hub" || abort "the hub ended without a window; see $artefacts/quit-$how.log"
        sleep 0.1
    done
    [ -n "$window" ] || abort "no window titled '$title' appeared within 20 s"
    eval "$(xdotool getwindowgeometry --shell "$window")" || abort "cannot read the window's geometry"
    wx=$X
    wy=$((Y + HEIGHT - H))

    # The notes file is written when the manifest has been merged: from then on Update all acts.
    for _ in $(seq 1 200); do
        [ -e "$notes" ] && break
        sleep 0.1
    done
    [ -e "$notes" ] || abort "$how: the hub never read the site's manifest"

    # Update all, clicked again while no script has started (a slow hub may not have painted it).
    for _ in $(seq 1 12); do
        xdotool mousemove $((wx + 1245)) $((wy + 26)) click 1
        for _ in $(seq 1 25); do
            job=$(script_pid)
            [ -n "$job" ] && curl=$(curl_of "$job")
            [ -n "$curl" ] && break 2
            nudge
            sleep 0.2
        done
    done
    [ -n "$curl" ] || abort "$how: Update all started no download"
    job_group=$(ps -o pgid= -p "$job" | tr -d ' ')

    if [ "$job_group" = "$job" ] && [ "$job_group" != "$(ps -o pgid= -p "$hub" | tr -d ' ')" ]; then
        ok "$how: the install script leads a process group of its own"
    else
        fail "$how: the install script (pid $job) is in group $job_group, not one of its own"
    fi

    # The script's temporary folder, where curl writes.
    local folder
    folder=$(ps -o args= -p "$curl" | sed -n 's:.* -o \(/tmp/orvo\.[A-Za-z0-9]*\)/.*:\1:p')
    sleep 1
    alive "$curl" || abort "$how: curl had ended before the quit; is the site trickling?"

    case "$how" in
        SIGTERM | SIGINT) kill -s "${how#SIG}" "$hub" ;;
        WM_DELETE_WINDOW) "$close_helper" "$window" || fail "could not send WM_DELETE_WINDOW" ;;
    esac

    local waited=0
    while alive "$hub" && [ "$waited" -lt "$quit_tenths" ]; do
        sleep 0.1
        waited=$((waited + 1))
        [ $((waited % 20)) -eq 0 ] && nudge
    done
    alive "$hub" && abort "$how: the hub is still running $((quit_tenths / 10)) s after the quit"
    wait "$hub"
    status=$?
    hub=
    [ "$status" -eq 0 ] || fail "$how: the hub exited with status $status"

    local left
    left=$(running_in_group "$job_group")
    if [ -z "$left" ] && ! alive "$curl" && ! alive "$job"; then
        ok "$how: no curl and no script left once the hub has gone"
    else
        fail "$how: still running after the hub has gone:"$'\n'"$left"
        kill -KILL -- "-$job_group" 2>/dev/null
    fi
    job_group=

    # Its own exit trap removes it; one left behind is this test's to remove.
    if [ -n "$folder" ] && [ -e "$folder" ]; then
        echo "note: $how: the script's temporary folder $folder was left behind"
        rm -rf "$folder"
    fi

    if [ "$(version_of "$components/Korvel.component")" = 1.0.0 ] && [ "$(version_of "$vst3s/Korvel.vst3")" = 1.0.0 ]; then
        ok "$how: the installed Korvel is still 1.0.0"
    else
        fail "$how: the installed Korvel changed: AU $(version_of "$components/Korvel.component")," \
            "VST3 $(version_of "$vst3s/Korvel.vst3")"
    fi
}

for how in SIGTERM SIGINT WM_DELETE_WINDOW; do
    quit_mid_download "$how"
done

if [ "$failures" -ne 0 ]; then
    echo "quit test: $failures failed check(s)" >&2
    exit 1
fi
echo "quit test: all checks passed"
