#!/usr/bin/env bash
# A new user's first session with the hub: the real window under an Xvfb of its own, driven by
# xdotool, in a fresh home folder, against a download site this script builds and serves on
# 127.0.0.1. Each step leaves a screenshot of the hub component in ARTEFACT_DIR and is checked on
# the disk and at a few pixels of the screenshot.
#
#   journey-test.sh APP INTERN_HELPER SHOT_PROBE ARTEFACT_DIR
set -uo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 APP INTERN_HELPER SHOT_PROBE ARTEFACT_DIR" >&2
    exit 64
fi
app=$1
intern_helper=$2
probe=$3
artefacts=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/window-waits.sh"
checks_name="journey"
. "$here/../support/checks.sh"
repo=$(cd "$here/../.." && pwd)
bundle=$(cd "$(dirname "$app")/../.." && pwd)
. "$repo/tools/xvfb.sh"

title='Orvo Hub'
W=1280
H=900

# The palette, as rrggbb.
bg=1c1c1e
side=1f1f21
line=2a2a2c
red=d9452b
selected_tab=2c2c2e
thumb=4a4a4e
bar=232325
card=202022
edge=38383b
ring=b0aba3


hub=
server=
scratch=



cleanup() {
    stop_process "$hub"
    stop_process "$server"
    orvo_stop_xvfb
    [ -z "$scratch" ] || rm -rf "$scratch"
}

orvo_start_xvfb --own || abort "could not start Xvfb"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvo-journey.XXXXXX") || abort "cannot make a scratch folder"
# Every tool below runs with this home too, not only the hub.
export HOME="$scratch/home"
mkdir -p "$HOME"
mkdir -p "$artefacts" || abort "cannot make $artefacts"
rm -f "$artefacts"/*.png "$artefacts"/*.log

# The hub runs from a copy that trusts a throw-away maker's key, as a release build trusts the
# maker's, and the site's bundles are signed with that key.
cp -a "$bundle" "$scratch/Orvo Hub.app" || abort "cannot copy the hub's bundle"
bundle="$scratch/Orvo Hub.app"
app="$bundle/Contents/MacOS/$(basename "$app")"
openssl genpkey -algorithm ed25519 -out "$scratch/maker.pem" 2>/dev/null || abort "openssl cannot make a key"
openssl pkey -in "$scratch/maker.pem" -pubout -out "$bundle/Contents/Resources/signing-key.pem" ||
    abort "openssl cannot write the public key"

# --- the download site ------------------------------------------------------------------------
site="$scratch/site"
stage="$scratch/stage"
mkdir -p "$site" "$stage"

# The identifier and executable the hub requires of the bundle's name, as the maker's carry them.
plist() {
    local name=${1##*/} id
    case "$name" in
    *.component) id="com.velquor.$(echo "${name%.*}" | tr 'A-Z' 'a-z').au" ;;
    *.vst3) id="com.velquor.$(echo "${name%.*}" | tr 'A-Z' 'a-z').vst3" ;;
    "Orvo Ledra.app") id=com.velquor.ledra ;;
    *) id="com.velquor.$(echo "${name%.*}" | tr -d ' ' | tr 'A-Z' 'a-z')" ;;
    esac
    mkdir -p "$1/Contents"
    printf '<plist version="1.0"><dict><key>CFBundleExecutable</key><string>%s</string><key>CFBundleIdentifier</key><string>%s</string><key>CFBundleShortVersionString</key><string>%s</string></dict></plist>\n' \
        "${name%.*}" "$id" "$2" >"$1/Contents/Info.plist"
}

# Signs $stage/$2 and zips it as $site/$1 with the bundle folder itself at the top, as ditto
# --keepParent does.
archive() {
    mkdir -p "$(dirname "$site/$1")"
    if [ -x "$bundle/Contents/Resources/bin/codesign" ]; then
        "$bundle/Contents/Resources/bin/codesign" --sign "$scratch/maker.pem" --force "$stage/$2" ||
            abort "cannot sign $2"
    fi
    if [ -x "$bundle/Contents/Resources/bin/ditto" ]; then
        "$bundle/Contents/Resources/bin/ditto" -c -k --keepParent "$stage/$2" "$site/$1"
    else
        (cd "$stage" && zip -qry "$site/$1" "$2")
    fi || abort "cannot archive $2"
    stat -c %s "$site/$1"
}

release_plugin() {
    local key=$1 version=$2
    rm -rf "$stage"/*
    plist "$stage/$key.component" "$version"
    plist "$stage/$key.vst3" "$version"
    au_size=$(archive "$key/$key-$version-au.zip" "$key.component")
    vst3_size=$(archive "$key/$key-$version-vst3.zip" "$key.vst3")
}

sha() { shasum -a 256 "$site/$1" | cut -d' ' -f1; }
release_plugin Korvel 1.1.0
korvel="\"version\": \"1.1.0\", \"au\": \"Korvel/Korvel-1.1.0-au.zip\", \"auSize\": $au_size, \"auSha256\": \"$(sha 'Korvel/Korvel-1.1.0-au.zip')\",
    \"vst3\": \"Korvel/Korvel-1.1.0-vst3.zip\", \"vst3Size\": $vst3_size, \"vst3Sha256\": \"$(sha 'Korvel/Korvel-1.1.0-vst3.zip')\",
    \"notes\": \"1.1.0\\n- A warmer knee\\n- Lower CPU at idle\\n1.0.0\\n- First release\""
release_plugin Halvern 2.0.0
halvern="\"version\": \"2.0.0\", \"au\": \"Halvern/Halvern-2.0.0-au.zip\", \"auSize\": $au_size, \"auSha256\": \"$(sha 'Halvern/Halvern-2.0.0-au.zip')\",
    \"vst3\": \"Halvern/Halvern-2.0.0-vst3.zip\", \"vst3Size\": $vst3_size, \"vst3Sha256\": \"$(sha 'Halvern/Halvern-2.0.0-vst3.zip')\""
release_plugin Pellin 1.2.0
pellin="\"version\": \"1.2.0\", \"au\": \"Pellin/Pellin-1.2.0-au.zip\", \"auSize\": $au_size, \"auSha256\": \"$(sha 'Pellin/Pellin-1.2.0-au.zip')\",
    \"vst3\": \"Pellin/Pellin-1.2.0-vst3.zip\", \"vst3Size\": $vst3_size, \"vst3Sha256\": \"$(sha 'Pellin/Pellin-1.2.0-vst3.zip')\""
# Pellin's site also carries the release before its newest, for going back.
release_plugin Pellin 1.1.0
pellin="$pellin, \"notes\": \"1.2.0\\n- Ping-pong mode\\n1.1.0 | July 2025 | Tape age\\n- Tape age control\",
    \"earlier\": [{ \"version\": \"1.1.0\", \"au\": \"Pellin/Pellin-1.1.0-au.zip\", \"auSize\": $au_size, \"auSha256\": \"$(sha 'Pellin/Pellin-1.1.0-au.zip')\",
    \"vst3\": \"Pellin/Pellin-1.1.0-vst3.zip\", \"vst3Size\": $vst3_size, \"vst3Sha256\": \"$(sha 'Pellin/Pellin-1.1.0-vst3.zip')\" }]"
release_plugin Darrow 1.5.0
darrow="\"version\": \"1.5.0\", \"au\": \"Darrow/Darrow-1.5.0-au.zip\", \"auSize\": $au_size, \"auSha256\": \"$(sha 'Darrow/Darrow-1.5.0-au.zip')\""
rm -rf "$stage"/*
plist "$stage/Orvo Ledra.app" 3.1.0
app_size=$(archive "Ledra/Orvo-Ledra-3.1.0.zip" "Orvo Ledra.app")
ledra="\"version\": \"3.1.0\", \"app\": \"Ledra/Orvo-Ledra-3.1.0.zip\", \"appSize\": $app_size, \"appSha256\": \"$(sha 'Ledra/Orvo-Ledra-3.1.0.zip')\""

cat >"$site/manifest.json" <<EOF
{
  "items": {
    "Korvel": { $korvel },
    "Halvern": { $halvern },
    "Pellin": { $pellin },
    "Darrow": { $darrow },
    "Ledra": { $ledra }
  },
  "hub": { "version": "1.7.0", "url": "hub/Orvo-Hub-1.7.0.zip", "size": 0 }
}
EOF
"$ORVO_PUBLISH" sign "$site" --manifest-key "$ORVO_MANIFEST_KEY" >/dev/null || abort "cannot sign the site's list"

python3 -u -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$artefacts/site.log" 2>&1 &
server=$!
port=
for _ in $(seq 1 100); do
    port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$artefacts/site.log")
    [ -n "$port" ] && break
    alive "$server" || break
    sleep 0.1
done
[ -n "$port" ] || abort "the site server did not start; see $artefacts/site.log"
export ORVO_SITE_URL="http://127.0.0.1:$port"

# --- what the user already has ----------------------------------------------------------------
components="$HOME/Library/Audio/Plug-Ins/Components"
vst3s="$HOME/Library/Audio/Plug-Ins/VST3"
plist "$components/Korvel.component" 1.0.0
plist "$vst3s/Korvel.vst3" 1.0.0
plist "$components/Pellin.component" 1.2.0
plist "$components/Darrow.component" 1.0.0

# The file manager only writes down what it was asked to open.
mkdir -p "$scratch/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' "$scratch/opened.log" >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"
touch "$scratch/opened.log"
export PATH="$bundle/Contents/Resources/bin:$repo/platform/linux/bin:$here/bin:$scratch/bin:$PATH"

# --- the hub ----------------------------------------------------------------------------------
"$intern_helper" --intern || abort "$intern_helper --intern failed"


xdotool mousemove 0 0
"$app" >"$artefacts/hub.log" 2>&1 &
hub=$!

window=
for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    alive "$hub" || abort "the hub ended without a window; see $artefacts/hub.log"
    sleep 0.1
done
[ -n "$window" ] || abort "no window titled '$title' appeared within 20 s"
eval "$(xdotool getwindowgeometry --shell "$window")" || abort "cannot read the window's geometry"
# The component keeps its 1280 x 900; a menu bar above it makes the window taller.
wx=$X
wy=$((Y + HEIGHT - H))
window_top=$Y
[ "$WIDTH" -eq "$W" ] && [ "$HEIGHT" -ge "$H" ] || abort "the window is ${WIDTH}x${HEIGHT}, too small for the component"
echo "Xvfb $DISPLAY, site $ORVO_SITE_URL, HOME=$HOME, component at $wx,$wy"

# --- seeing and touching the component ----------------------------------------------------------
step=0
shot=

# Takes a screenshot of the component alone, so its pixels are component pixels.
snap() {
    shot="$scratch/now.png"
    import -window root -crop "${W}x${H}+${wx}+${wy}" +repage "$shot" 2>/dev/null
}

# Keeps the last screenshot as the step's artefact.
keep() {
    step=$((step + 1))
    cp "$shot" "$(printf '%s/%02d-%s.png' "$artefacts" "$step" "$1")"
}

px() { "$probe" pixel "$shot" "$1" "$2"; }
count() { "$probe" count "$shot" "$@"; }
span() { "$probe" span "$shot" "$@"; }
has() { [ "$(count "$@")" -gt 0 ]; }
# Words in a colour: their glyphs' antialiased pixels, which need not hold the colour exactly.
has_text() { [ "$("$probe" text "$shot" "$@")" -gt 0 ]; }
footer_reads() { "$probe" footer "$shot" "$1" >/dev/null; }
is_px() { [ "$(px "$1" "$2")" = "$3" ]; }

# The colour at (X, Y) of a window of its own (a menu, a message box), as rrggbb.
window_px() {
    local geometry
    geometry=$(xdotool getwindowgeometry --shell "$1") || return 1
    (
        eval "$geometry"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$scratch/window.png" 2>/dev/null
    ) || return 1
    "$probe" pixel "$scratch/window.png" "$2" "$3"
}

# Moves to and clicks a component point.
click() {
    xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
}

# Rests the mouse where nothing highlights: the empty sidebar.
park() {
    xdotool mousemove $((wx + 100)) $((wy + 600))
}

# Polls screenshots until the condition holds, for up to $1 seconds. A click waits 15: a hub that
# is slow to paint, sanitized or on a busy machine, can take seconds to read its input.
within() {
    local seconds=$1 end polls=0
    shift
    end=$((SECONDS + seconds))
    while :; do
        snap
        "$@" && return 0
        [ "$SECONDS" -ge "$end" ] && return 1
        polls=$((polls + 1))
        [ $((polls % 8)) -eq 0 ] && nudge
        sleep 0.25
    done
}

check() {
    local what=$1
    shift
    if "$@"; then ok "$what"; else fail "$what"; fi
}

row_top() { echo $((92 + 96 * $1)); }
button_y() { echo $((92 + 96 * $1 + 48)); }
# Red in a row's status words, or its red Install or Update button.
status_red() { has_text 822 $(($(row_top "$1") + 29)) 170 18 "$red"; }
red_button() { [ -n "$(span "$(button_y "$1")" 900 1219 "$red")" ]; }
rule_at() { is_px 205 "$1" "$line"; }
no_rule_at() { is_px 205 "$1" "$bg"; }
tab_selected() { is_px 15 $((90 + 30 * $1 + 14)) "$selected_tab"; }
version_of() { sed -n 's:.*<string>\(.*\)</string>.*:\1:p' "$1/Contents/Info.plist" 2>/dev/null; }

# --- 1. the list, as the site and the disk make it ---------------------------------------------
park
within 20 status_red 0 || abort "the list never showed Korvel's update; is the site reachable?"
keep list
check "All is the selected tab" tab_selected 0
check "the toolbar's Update all is red with updates waiting" has 1190 16 60 20 "$red"
check "the Updates tab's count is red" has_text 150 184 40 20 "$red"
check "Korvel: an update, in red, with a red Update button" eval 'status_red 0 && red_button 0'
check "Halvern: not installed, in red, with a red Install button" eval 'status_red 1 && red_button 1'
check "Pellin: up to date, nothing red and no Install button" eval '! status_red 2 && ! red_button 2'
check "Darrow: an update" eval 'status_red 3 && red_button 3'
check "Tressel: not on the site, nothing red and no Install button" eval '! status_red 4 && ! red_button 4'
check "ten rows make a scroll bar" has 1271 95 5 200 "$thumb"
check "the footer reads Ready" footer_reads "Ready"
if [ "$wy" -gt "$window_top" ]; then
    import -window root -crop "${W}x$((wy - window_top))+${wx}+${window_top}" +repage "$scratch/menu-bar.png" 2>/dev/null
    check "the menu bar above is the header's fill over its rule" eval \
        '[ "$("$probe" pixel "$scratch/menu-bar.png" 600 1)" = "$bar" ] &&
        [ "$("$probe" pixel "$scratch/menu-bar.png" 600 $((wy - window_top - 1)))" = "$line" ]'
fi

# --- 2. tabs and the search narrow the list -----------------------------------------------------
click 100 134
within 15 tab_selected 1 || fail "Plugins did not become the selected tab"
park
snap
keep plugins-tab
check "Plugins: eight rows fit, no scroll bar" eval '! has 1271 95 5 780 "$thumb" && rule_at 860'
check "Plugins: All is no longer selected" eval '! tab_selected 0'

click 100 164
within 15 tab_selected 2 || fail "Scripts did not become the selected tab"
park
snap
keep scripts-tab
check "Scripts: one row, closed by the rule at 188" eval 'rule_at 188 && no_rule_at 284'

click 100 194
within 15 tab_selected 3 || fail "Updates did not become the selected tab"
park
snap
keep updates-tab
check "Updates: four rows (Korvel, Halvern, Darrow, Orvo Ledra)" eval 'rule_at 476 && no_rule_at 572'
check "Updates: every row offers its update" eval 'red_button 0 && red_button 1 && red_button 2 && red_button 3'

click 100 104
within 15 tab_selected 0 || fail "All did not become the selected tab"
click 850 26
xdotool type --delay 50 "HAL"
within 15 eval 'rule_at 188 && no_rule_at 284' || fail "the search 'HAL' did not narrow the list to one row"
park
snap
keep search
check "the search keeps Halvern, still to install" eval 'status_red 0 && red_button 0'
xdotool mousemove $((wx + 850)) $((wy + 26)) click 1 key ctrl+a BackSpace
within 15 rule_at 284 || fail "clearing the search did not bring the list back"

# --- 3. a row opens its detail page, the back link closes it -------------------------------------
click 286 140
within 15 no_rule_at 188 || fail "a click on Korvel's picture opened no detail page"
snap
keep detail
check "the detail page covers the list with its background" eval 'is_px 205 188 "$bg" && is_px 205 700 "$bg"'
check "the sidebar stays beside it" tab_selected 0

click 281 90
within 15 rule_at 188 || fail "the back link did not bring the list back"
park
snap
keep back-to-list
check "back on the list, Korvel's update is still offered" red_button 0

# --- 4. Install on the missing plugin -----------------------------------------------------------
read -r first last < <(span "$(button_y 1)" 900 1219 "$red")
[ -n "${first:-}" ] || abort "found no Install button on Halvern's row"
click $(((first + last) / 2)) "$(button_y 1)"
park
done_text="All done. Restart Logic so it loads the new versions."
within 60 eval '[ "$(version_of "$components/Halvern.component")" = 2.0.0 ] && footer_reads "$done_text"' ||
    fail "Halvern's install did not end with \"$done_text\" and the bundle on disk"
keep installed
check "Halvern's AU and VST3 are on disk at 2.0.0" \
    eval '[ "$(version_of "$components/Halvern.component")" = 2.0.0 ] && [ "$(version_of "$vst3s/Halvern.vst3")" = 2.0.0 ]'
check "Halvern's row has no Install button any more" eval '! red_button 1 && ! status_red 1'
check "Halvern's log says what was installed" grep -q "Installed Halvern 2.0.0" "$HOME/Library/Logs/Orvo Hub/Halvern.log"

# --- 5. What's new opens the patch notes, a click outside closes them ----------------------------
read -r first last < <(span "$(button_y 0)" 900 1219 "$red")
[ -n "${first:-}" ] || abort "found no Update button on Korvel's row"
click $((first - 8 - 20)) "$(button_y 0)"
within 15 eval '! is_px 100 600 "$side"' || fail "What's new opened no panel"
snap
keep whats-new
dimmed=$(px 100 600)
check "the window is dimmed around the card (the sidebar reads $dimmed)" \
    eval '[ $((16#${dimmed:0:2})) -lt $((16#${side:0:2})) ]'
check "the card is drawn in the middle" is_px 345 450 202022
click 100 800
within 15 is_px 100 600 "$side" || fail "a click outside the card did not close the panel"
keep notes-closed

# --- 6. Copy script ------------------------------------------------------------------------------
click 100 164
within 15 tab_selected 2 || fail "Scripts did not become the selected tab"
click 1195 "$(button_y 0)"
copied="Drum Wisp copied to the clipboard (also saved in the Drum Wisp folder)."
within 10 footer_reads "$copied" || fail "the footer never read \"$copied\""
alert=
for _ in $(seq 1 50); do
    alert=$(xdotool search --onlyvisible --name '^Drum Wisp copied$' 2>/dev/null | head -n 1)
    [ -n "$alert" ] && break
    sleep 0.1
done
import -window root "$(printf '%s/%02d-%s.png' "$artefacts" $((step + 1)) copy-script)" 2>/dev/null
step=$((step + 1))
check "the message box explains the paste" test -n "$alert"
check "the message box is a card in the hub's outline" \
    eval '[ "$(window_px "$alert" 0 5)" = "$edge" ] && [ "$(window_px "$alert" 5 5)" = "$card" ]'
# The hub answers xclip's request from its message loop; one that does not answer must not hang
# the test, so each ask has 5 s.
for _ in 1 2 3 4 5 6; do
    timeout 5 xclip -o -selection clipboard >"$scratch/clipboard" 2>/dev/null && break
    nudge
done
if cmp -s "$scratch/clipboard" "$repo/resources/DrumWisp.js"; then
    ok "the clipboard holds the Drum Wisp script"
else
    fail "the clipboard does not hold resources/DrumWisp.js"
fi
check "a copy is saved in the hub's folder" \
    cmp -s "$HOME/Library/Application Support/Velquor/Hub/DrumWisp.js" "$repo/resources/DrumWisp.js"
if [ -n "$alert" ]; then
    eval "$(xdotool getwindowgeometry --shell "$alert")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 20))
    xdotool key Return
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name '^Drum Wisp copied$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    check "Return closes the message box" eval '! xdotool search --onlyvisible --name "^Drum Wisp copied\$" >/dev/null 2>&1'
fi

# --- 7. Update all (3) updates the rest ----------------------------------------------------------
click 100 104
within 15 tab_selected 0 || fail "All did not become the selected tab"
click 1245 26
park
within 60 eval '[ "$(version_of "$components/Korvel.component")" = 1.1.0 ] &&
    [ "$(version_of "$components/Darrow.component")" = 1.5.0 ] &&
    [ "$(version_of "$HOME/Applications/Orvo Ledra.app")" = 3.1.0 ] && footer_reads "$done_text"' ||
    fail "Update all did not bring Korvel, Darrow and Orvo Ledra to the site's versions"
keep updated-all
check "Korvel's VST3 came along" eval '[ "$(version_of "$vst3s/Korvel.vst3")" = 1.1.0 ]'
check "nothing is waiting: Update all is grey, the Updates count too" \
    eval '! has 1190 16 60 20 "$red" && ! has_text 150 184 40 20 "$red"'
check "no row offers an install" eval '! red_button 0 && ! red_button 1 && ! red_button 2 && ! red_button 3'

# --- 8. the "···" menu opens the last install log -----------------------------------------------
click 1244 "$(button_y 1)"
wait_for_menu 75
sleep 0.5
item_menu=$(xdotool search --onlyvisible --name '^menu$' 2>/dev/null | head -n 1)
check "the item menu is the bar's fill in the hub's outline" \
    eval '[ "$(window_px "$item_menu" 0 5)" = "$edge" ] && [ "$(window_px "$item_menu" 1 1)" = "$bar" ]'
import -window root "$(printf '%s/%02d-%s.png' "$artefacts" $((step + 1)) item-menu)" 2>/dev/null
step=$((step + 1))
# The keys pass over the greyed-out entries: the third live one is the log.
xdotool key Down Down Down Return
log="$HOME/Library/Logs/Orvo Hub/Halvern.log"
for i in $(seq 1 150); do
    grep -qxF "$log" "$scratch/opened.log" && break
    [ $((i % 20)) -eq 0 ] && nudge
    sleep 0.1
done
check "\"Show last install log\" is live and opens Halvern's log" grep -qxF "$log" "$scratch/opened.log"

# --- 9. "Move to Trash" in the "···" menu takes Korvel's bundles to the Trash -------------------
trash="$HOME/.local/share/Trash"
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^menu$' >/dev/null 2>&1 || break
    sleep 0.1
done
click 1244 "$(button_y 0)"
if wait_for_menu 75; then
    sleep 0.5
    import -window root "$(printf '%s/%02d-%s.png' "$artefacts" $((step + 1)) trash-menu)" 2>/dev/null
    step=$((step + 1))
    # Up from nothing selected lands on the last live entry: Move to Trash.
    xdotool key Up Return
else
    fail "Korvel's \"···\" menu did not open"
fi
park
moved_text="Korvel moved to the Trash. Restart Logic so it forgets it."
within 15 footer_reads "$moved_text" || fail "the footer never read \"$moved_text\""
keep moved-to-trash
check "Korvel's row says Not installed" "$probe" status "$shot" "$(row_top 0)" "Not installed" "$red"
check "Korvel's row offers Install again" red_button 0
check "Korvel's AU and VST3 left the plug-in folders" \
    eval '[ ! -e "$components/Korvel.component" ] && [ ! -e "$vst3s/Korvel.vst3" ]'
check "both are in the Trash folder as they were, at 1.1.0" \
    eval '[ "$(version_of "$trash/files/Korvel.component")" = 1.1.0 ] && [ "$(version_of "$trash/files/Korvel.vst3")" = 1.1.0 ]'
origin() {
    python3 -c 'import sys, urllib.parse
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("Path="):
        print(urllib.parse.unquote(line[5:].rstrip("\n")))' "$trash/info/$1.trashinfo" 2>/dev/null
}
check "the Trash's info files say where they came from" \
    eval '[ "$(origin Korvel.component)" = "$components/Korvel.component" ] && [ "$(origin Korvel.vst3)" = "$vst3s/Korvel.vst3" ]'
check "Korvel's notes and log stay, Halvern's bundles too" \
    eval '[ -s "$HOME/Library/Application Support/Velquor/Hub/notes/Korvel.txt" ] &&
    [ -s "$HOME/Library/Logs/Orvo Hub/Korvel.log" ] && [ -d "$components/Halvern.component" ] && [ -d "$vst3s/Halvern.vst3" ]'

# --- 10. the keyboard: focus, shortcuts, the list's selection and Escape -----------------------
# From here the mouse stays where the header click left it: a moving mouse ends the keyboard's
# selection. So the sanitized build's nudge is a Shift press, X traffic that is no key to the hub.
keys_within() {
    local seconds=$1 end polls=0
    shift
    end=$((SECONDS + seconds))
    while :; do
        snap
        "$@" && return 0
        [ "$SECONDS" -ge "$end" ] && return 1
        polls=$((polls + 1))
        [ $((polls % 8)) -eq 0 ] && [ "${ORVO_WINDOW_TSAN:-0}" = 1 ] && xdotool key shift
        sleep 0.25
    done
}
list_full() { rule_at 188 && rule_at 284; }
# The selection's outline, one pixel inside the top of the row on screen at $1.
outlined() { is_px 600 $(($(row_top "$1") + 1)) "$ring"; }
header_outline() { has 600 8 680 40 "$ring"; }
# The keyboard's outline on the sidebar's tab $1 (0 All ... 3 Updates), at its left edge.
tab_outlined() { is_px 10 $((104 + 30 * $1)) "$ring"; }
menu_shown() { xdotool search --onlyvisible --name '^menu$' >/dev/null 2>&1; }

for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^menu$' >/dev/null 2>&1 || break
    sleep 0.1
done
click 850 26
sleep 0.5
click 600 26
sleep 0.5
xdotool type --delay 50 "zq"
sleep 1
snap
check "a click in the header takes the focus from the search box: typing filters nothing" list_full
check "no keyboard outline while the mouse drives" eval '! outlined 0 && ! header_outline'

xdotool key ctrl+f
xdotool type --delay 50 "zq"
keys_within 15 no_rule_at 188 || fail "ctrl+f did not put the typing into the search box"
keep key-search
xdotool key Escape
keys_within 15 list_full || fail "Escape did not clear the search"

xdotool key Tab
keys_within 15 outlined 0 || fail "Tab from the search box did not select the list's first row"
keep key-selection
check "the selected row is highlighted as a hovered one" is_px 600 100 222224
xdotool key Down
keys_within 15 eval 'outlined 1 && ! outlined 0' || fail "Down did not move the selection to the second row"
xdotool key Return
keys_within 15 no_rule_at 188 || fail "Return opened no detail page"
keep key-detail
xdotool key Escape
keys_within 15 rule_at 188 || fail "Escape did not leave the detail page"
xdotool type --delay 50 "zq"
sleep 1
snap
check "after the detail page the search box has not taken the focus back" list_full

# A key at a time, as a hand presses them: the framework takes a release and a press of the same
# key stamped with the same millisecond, which a slowed hub can read queued, for auto-repeat.
xdotool key --delay 100 Down Down Down Down Down Down Down
keys_within 15 is_px 600 777 "$ring" || fail "the selection on the ninth row did not scroll it into view"
keep key-scrolled
check "the list scrolled by as much as shows the ninth row" rule_at 776
xdotool key --delay 100 Up Up Up Up Up Up Up Up
keys_within 15 eval 'outlined 0 && rule_at 92' || fail "Up to the first row did not scroll the list back"

# Korvel went to the Trash: its row offers Install again.
xdotool key space
keys_within 60 eval '[ "$(version_of "$components/Korvel.component")" = 1.1.0 ] && footer_reads "$done_text"' ||
    fail "Space on Korvel's row did not install it again"
keep key-install
check "Korvel's row has no Install button any more" eval '! red_button 0'

xdotool key ctrl+r
keys_within 15 footer_reads "Everything is up to date." || fail "ctrl+r did not check for updates"
xdotool key Tab
keys_within 15 header_outline || fail "Tab from the list put no outline on a header button"
keep key-header
check "the list's outline went with the focus" eval '! outlined 0'
xdotool key shift+Tab
keys_within 15 eval 'outlined 0 && ! header_outline' || fail "Shift-Tab did not bring the focus back to the list"
xdotool mousemove_relative -- 40 0
keys_within 15 eval '! outlined 0' || fail "moving the mouse did not end the keyboard's selection"

# The row's "···" menu from the keyboard, the sidebar's tabs by Tab, the detail page's buttons.
xdotool key --delay 100 Down shift+F10
keys_within 15 menu_shown || fail "Shift-F10 opened no menu for the selected row"
keep key-menu
xdotool key --delay 100 Escape
keys_within 15 eval '! menu_shown' || fail "Escape did not close the row's menu"
xdotool key --delay 100 Tab Tab Tab Tab
keys_within 15 eval 'tab_outlined 1 && ! outlined 0' || fail "Tab did not reach the sidebar's Plugins tab"
keep key-sidebar
xdotool key --delay 100 Return
keys_within 15 is_px 100 134 "$selected_tab" || fail "Return on the Plugins tab did not select it"
xdotool key --delay 100 Down Return
keys_within 15 no_rule_at 188 || fail "Return on the Plugins list's first row opened no detail page"
xdotool key --delay 100 Tab
keys_within 15 has 200 52 300 60 "$ring" || fail "Tab on the detail page put no outline on its back link"
keep key-page
xdotool key --delay 100 Return
keys_within 15 rule_at 188 || fail "Return on the page's back link did not bring the list back"
xdotool key --delay 100 Tab Tab Tab Return
keys_within 15 eval 'is_px 100 104 "$selected_tab" && tab_outlined 0' || fail "Return on the All tab did not select it"
xdotool mousemove_relative -- -40 0
keys_within 15 eval '! tab_outlined 0' || fail "moving the mouse did not hide the tab's outline"

# The search box had the focus when the row was clicked; the back link does not give it back.
click 850 26
sleep 0.5
click 286 140
within 15 no_rule_at 188 || fail "a click on Korvel's picture opened no detail page"
click 281 90
within 15 rule_at 188 || fail "the back link did not bring the list back"
xdotool type --delay 50 "zq"
sleep 1
snap
check "after the back link the search box has not taken the focus back" list_full

alive "$hub" || fail "the hub ended during the journey; see $artefacts/hub.log"

# --- 11. an earlier version from the "···" menu holds the plugin there, until updates are allowed --
text2=9a958d
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^menu$' >/dev/null 2>&1 || break
    sleep 0.1
done
click 1244 "$(button_y 2)"
if wait_for_menu 75; then
    sleep 0.5
    # Past the greyed-out log to "Install Earlier Version"; Right opens its submenu on 1.1.0.
    xdotool key --delay 150 Down Down Down Right
    sleep 0.8
    import -window root "$(printf '%s/%02d-%s.png' "$artefacts" $((step + 1)) earlier-menu)" 2>/dev/null
    step=$((step + 1))
    xdotool key Return
else
    fail "Pellin's \"···\" menu did not open"
fi
question='Install Pellin 1.1.0 in place of 1.2.0?'
alert=
for _ in $(seq 1 100); do
    alert=$(xdotool search --onlyvisible --name '^Install Pellin 1\.1\.0 in place of 1\.2\.0' 2>/dev/null | head -n 1)
    [ -n "$alert" ] && break
    sleep 0.1
done
check "a message box asks \"$question\"" test -n "$alert"
if [ -n "$alert" ]; then
    import -window root "$(printf '%s/%02d-%s.png' "$artefacts" $((step + 1)) earlier-question)" 2>/dev/null
    step=$((step + 1))
    eval "$(xdotool getwindowgeometry --shell "$alert")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 20))
    # Return is the box's Install button.
    xdotool key Return
fi
park
earlier_text="Pellin 1.1.0 installed. Restart Logic so it loads it."
within 60 eval '[ "$(version_of "$components/Pellin.component")" = 1.1.0 ] && footer_reads "$earlier_text"' ||
    fail "going back to Pellin 1.1.0 did not end with \"$earlier_text\" and the bundle on disk"
keep earlier-installed
check "Pellin's VST3, never installed, was not added" test ! -e "$vst3s/Pellin.vst3"
check "Pellin's row reads Held at 1.1.0 in text2, with no Update button" \
    eval '"$probe" status "$shot" "$(row_top 2)" "Held at 1.1.0" "$text2" && ! red_button 2'
check "held, it is no update: Update all and the Updates count stay grey" \
    eval '! has 1190 16 60 20 "$red" && ! has_text 150 184 40 20 "$red"'

click 1244 "$(button_y 2)"
if wait_for_menu 75; then
    sleep 0.5
    # Show installed plugin, Reinstall, the log, Install Earlier Version, then Allow Updates.
    xdotool key --delay 150 Down Down Down Down Down
    sleep 0.3
    import -window root "$(printf '%s/%02d-%s.png' "$artefacts" $((step + 1)) allow-updates-menu)" 2>/dev/null
    step=$((step + 1))
    xdotool key Return
else
    fail "Pellin's \"···\" menu did not open a second time"
fi
park
within 15 eval 'status_red 2 && red_button 2' || fail "Allow Updates did not bring Pellin's update back"
keep updates-allowed
check "allowed again, Pellin's update counts: Update all and the Updates count are red" \
    eval 'has 1190 16 60 20 "$red" && has_text 150 184 40 20 "$red"'
check "the hold is gone from the settings file" \
    eval '! grep -q Pellin "$HOME/Library/Application Support/Velquor/Hub/settings.json"'

alive "$hub" || fail "the hub ended after going back; see $artefacts/hub.log"
# The menus and the box had the keyboard; a click on the empty sidebar gives it back to the hub.
click 100 600
sleep 0.5

# --- 12. ctrl+q quits as the system's quit does ---------------------------------------------------
xdotool key ctrl+q
for _ in $(seq 1 100); do
    alive "$hub" || break
    sleep 0.1
done
if alive "$hub"; then
    fail "ctrl+q did not quit the hub"
else
    wait "$hub"
    check "ctrl+q quits the hub, ending it cleanly" test $? -eq 0
fi
if [ "$failures" -gt 0 ]; then
    echo "journey: $failures check(s) failed; screenshots in $artefacts" >&2
    exit 1
fi
echo "journey: every check passed; screenshots in $artefacts"
