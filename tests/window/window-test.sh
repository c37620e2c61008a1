#!/usr/bin/env bash
# Runs the built hub under an Xvfb of its own, in a fresh home folder, and checks its window from
# the outside: one window, its title, size and place, its resize limits, that a second launch
# ends without a window, and that SIGTERM, SIGINT and the window manager's close request each
# end the hub at once with status 0.
#
#   window-test.sh APP CLOSE_HELPER ARTEFACT_DIR
#
# Leaves a screenshot and the hub's output in ARTEFACT_DIR.
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 APP CLOSE_HELPER ARTEFACT_DIR" >&2
    exit 64
fi
app=$1
close_helper=$2
artefacts=$3
here=$(cd "$(dirname "$0")" && pwd)
# Room on the screen for the largest window the test asks for.
export ORVO_XVFB_SCREEN="${ORVO_XVFB_SCREEN:-3200x2200x24}"
. "$here/../../tools/xvfb.sh"
checks_name="window test"
. "$here/../support/checks.sh"

title='Orvo Hub'
# The hub component keeps its own sizes; on Linux the window's menu bar (the framework's
# default height, 24) sits above it and makes the window that much taller.
menu_bar=24
width=1280
height=$((900 + menu_bar))
min_size="1040 $((620 + menu_bar))"
max_size="2000 $((1400 + menu_bar))"

note() { echo "note: $*"; }

# Under ThreadSanitizer the hub paints so slowly that the framework's loop leaves X events it has
# already read queued until the next one arrives: the configure event that puts back the size hints
# (each bounds change rewrites WM_NORMAL_HINTS without them) and a close request sent as soon as it
# shows can wait for good, and quitting can take several seconds. In that build tree only
# (ORVO_WINDOW_TSAN=1 from CTest) the size hints are not checked, a close request is followed by a
# pointer nudge over the window every 2 s, as a user's hand would give, and the hub has 30 s to end
# instead of 5.
tsan=${ORVO_WINDOW_TSAN:-0}
quit_tenths=50
[ "$tsan" = 1 ] && quit_tenths=300

hubs=()
test_home=


# Waits up to $2 tenths of a second for process $1 to end.
ended_within() {
    local _
    for _ in $(seq 1 "$2"); do
        alive "$1" || return 0
        sleep 0.1
    done
    ! alive "$1"
}

cleanup() {
    local pid
    for pid in "${hubs[@]}"; do
        alive "$pid" || continue
        kill -TERM "$pid" 2>/dev/null
        ended_within "$pid" 30 || kill -KILL "$pid" 2>/dev/null
    done
    for pid in "${hubs[@]}"; do
        wait "$pid" 2>/dev/null
    done
    orvo_stop_xvfb
    [ -z "$test_home" ] || rm -rf "$test_home"
}

# Never the developer's screen, even when DISPLAY is set.
orvo_start_xvfb --own || abort "could not start Xvfb"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
read -r screen_w screen_h < <(xdotool getdisplaygeometry) || abort "cannot read the Xvfb screen size"

# Every tool below runs with this home too, not only the hub. XAUTHORITY stays as it was.
test_home=$(mktemp -d "${TMPDIR:-/tmp}/orvo-window-home.XXXXXX") || abort "cannot make a home folder"
export HOME="$test_home"
# The start-up fetch goes to a closed port on this machine, never to the real site.
export ORVO_SITE_URL=http://127.0.0.1:9

mkdir -p "$artefacts" || abort "cannot make $artefacts"
rm -f "$artefacts"/window*.log "$artefacts"/window*.png

# A window manager interns these before any client starts; on a bare Xvfb nothing does, and
# JUCE then opens its window without WM_DELETE_WINDOW.
"$close_helper" --intern || abort "$close_helper --intern failed"

launch() {
    "$app" >>"$artefacts/window-$1.log" 2>&1 &
    hub=$!
    hubs+=("$hub")
}

windows() { xdotool search --name "^$title\$" 2>/dev/null; }
count() { wc -w <<<"$1" | tr -d ' '; }
window_pid() { xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p'; }

geometry() {
    # shellcheck disable=SC2034 # xdotool sets all six
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    echo "$WIDTH $HEIGHT $X $Y"
}

# The size once it has stayed the same for a second (5 s at most).
settled_size() {
    local last='' same=0 now w h rest _
    for _ in $(seq 1 20); do
        read -r w h rest < <(geometry "$1")
        now="$w $h"
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ "$same" -ge 4 ] && break
        else
            same=0
        fi
        last=$now
        sleep 0.25
    done
    echo "$last"
}

# Waits for the hub $1 to show its window; sets $window.
wait_for_window() {
    local ids _
    window=
    for _ in $(seq 1 200); do
        ids=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null)
        [ -n "$ids" ] && break
        alive "$1" || abort "the hub (pid $1) ended without a window; see $artefacts/window-*.log"
        sleep 0.1
    done
    [ -n "$ids" ] || abort "no window titled '$title' appeared within 20 s"

    # Give a stray second window the time to show up too.
    sleep 0.5
    ids=$(windows)
    [ "$(count "$ids")" -eq 1 ] || abort "expected one window titled '$title', found $(count "$ids"): $ids"
    window=$ids
    [ "$(window_pid "$window")" = "$1" ] || abort "the window belongs to pid $(window_pid "$window"), not to the hub ($1)"
}

# Asks hub $1 to quit by $2 (SIGTERM, SIGINT or WM_DELETE_WINDOW, sent to window $3) and checks
# it ends within 5 s (see quit_tenths) with status 0 and takes its window along.
check_quit() {
    local pid=$1 how=$2 win=$3 status
    case "$how" in
        SIGTERM | SIGINT) kill -s "${how#SIG}" "$pid" ;;
        WM_DELETE_WINDOW)
            if ! "$close_helper" "$win"; then
                fail "could not send WM_DELETE_WINDOW to the window"
                return
            fi
            ;;
    esac
    local waited=0
    while alive "$pid" && [ "$waited" -lt "$quit_tenths" ]; do
        ended_within "$pid" 20 && break
        waited=$((waited + 20))
        [ "$tsan" = 1 ] && [ "$how" = WM_DELETE_WINDOW ] &&
            xdotool mousemove --window "$win" 40 40 mousemove_relative -- 1 0 2>/dev/null
    done
    if alive "$pid"; then
        fail "the hub is still running $((quit_tenths / 10)) s after $how"
        return
    fi
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "after $how the hub exited with status $status, not 0"
    [ -z "$(windows)" ] || fail "a window titled '$title' is still there after $how"
    [ "$status" -eq 0 ] && ok "$how ends the hub with status 0"
}

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null; }

# Checks the hub fills window $1, asked to be $2: its header bar reaches the right edge, its
# footer the bottom right corner and its sidebar the bottom left, where a window whose content did
# not follow shows its plain background. Moves the window to the screen's corner to see all of it.
check_fills() {
    local win=$1 asked=$2 w h header footer side _
    local shot="$artefacts/window-${asked/ /x}.png"
    xdotool windowmove "$win" 0 0 || {
        fail "xdotool windowmove failed"
        return
    }
    read -r w h < <(settled_size "$win")
    for _ in $(seq 1 20); do
        import -window root -crop "${w}x${h}+0+0" +repage "$shot" 2>/dev/null || {
            fail "could not take a screenshot of the ${w}x${h} window"
            return
        }
        header=$(pixel "$shot" $((w - 5)) $((menu_bar + 30)))
        footer=$(pixel "$shot" $((w - 5)) $((h - 14)))
        side=$(pixel "$shot" 190 $((h - 40)))
        if [ "$header $footer $side" = "232325 1F1F21 1F1F21" ]; then
            ok "at ${w}x${h} the hub fills the window"
            return
        fi
        [ "$tsan" = 1 ] && xdotool mousemove --window "$win" 40 40 mousemove_relative -- 1 0 2>/dev/null
        sleep 0.5
    done
    fail "at ${w}x${h} the hub does not fill the window ($shot): header end #$header, footer end #$footer," \
        "sidebar foot #$side, not #232325, #1F1F21, #1F1F21"
}

# Resizes window $1 to $2 and checks the size it settles on is $3. Without a window manager
# nothing clamps an outside resize (the size hints a manager would read are checked apart), so
# there the window must take the size asked and the hub fill it.
check_resize() {
    local win=$1 asked=$2 limit=$3 got
    xdotool windowsize "$win" "${asked% *}" "${asked#* }" || {
        fail "xdotool windowsize ${asked/ /x} failed"
        return
    }
    got=$(settled_size "$win")
    if [ "$got" = "$limit" ]; then
        ok "asked for ${asked/ /x}, the window settled at ${limit/ /x}"
    elif xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        fail "asked for ${asked/ /x}: the window settled at ${got/ /x}, not ${limit/ /x}"
    elif [ "$got" = "$asked" ]; then
        ok "no window manager clamps the size here: asked for ${asked/ /x}, the window took it"
        check_fills "$win" "$asked"
    else
        fail "asked for ${asked/ /x}: the window settled at ${got/ /x}, neither ${asked/ /x} nor ${limit/ /x}"
    fi
}

echo "Xvfb $DISPLAY ${screen_w}x${screen_h}, HOME=$HOME"

# --- first run: the window, a second launch, SIGTERM -----------------------------------------
launch first
first=$hub
wait_for_window "$first"
ok "one window titled '$title'"

name=$(xdotool getwindowname "$window")
[ "$name" = "$title" ] || fail "window title is '$name', not '$title'"

read -r w h x y < <(geometry "$window") || abort "cannot read the window's geometry"
if [ "$w $h" = "$width $height" ]; then
    ok "window is ${width}x${height}"
else
    fail "window is ${w}x${h}, not ${width}x${height}"
fi
want_x=$(((screen_w - width) / 2))
want_y=$(((screen_h - height) / 2))
if [ $((x - want_x)) -ge -4 ] && [ $((x - want_x)) -le 4 ] && [ $((y - want_y)) -ge -4 ] && [ $((y - want_y)) -le 4 ]; then
    ok "window is centred at $x,$y"
else
    fail "window is at $x,$y; centred on the ${screen_w}x${screen_h} screen it would be at $want_x,$want_y"
fi

# Let it paint its first frame, then keep a picture of it.
sleep 1
shot="$artefacts/window.png"
if import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot" 2>/dev/null; then
    echo "screenshot: $shot"
    colours=$(identify -format '%k' "$shot" 2>/dev/null)
    [ "${colours:-0}" -gt 1 ] || fail "the window shows a single colour: nothing was painted ($shot)"
else
    fail "could not take a screenshot of the window"
fi

check_resize "$window" "500 300" "$min_size"
check_resize "$window" "3000 2000" "$max_size"
hints=$(xprop -id "$window" WM_NORMAL_HINTS 2>/dev/null)
[ "$tsan" = 1 ] && note "ThreadSanitizer build: the size hints are not checked"
[ "$tsan" = 1 ] || for limit in "minimum size: ${min_size/ / by }" "maximum size: ${max_size/ / by }"; do
    if grep -q "program specified $limit\$" <<<"$hints"; then
        ok "the window asks the window manager for a $limit"
    else
        fail "the window's WM_NORMAL_HINTS lack '$limit':"$'\n'"$hints"
    fi
done
# The window's icon is the bundle's OrvoHub.icns picture of 64 pixels.
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON 2>/dev/null | head -c 200)
if grep -Eq '= 64, 64, ' <<<"$icon"; then
    ok "the window carries the hub's 64-pixel icon"
else
    fail "the window's _NET_WM_ICON is not the hub's 64-pixel icon: ${icon:-(none)}"
fi
alive "$first" || abort "the hub ended while its window was resized"

launch second
second=$hub
most=0
for _ in $(seq 1 100); do
    alive "$second" || break
    n=$(count "$(windows)")
    [ "$n" -gt "$most" ] && most=$n
    sleep 0.1
done
if alive "$second"; then
    fail "a second launch with the same HOME is still running after 10 s"
else
    wait "$second"
    ok "a second launch ended by itself (status $?)"
fi
[ "$most" -le 1 ] || fail "while the second launch ran there were $most windows titled '$title'"
ids=$(windows)
if [ "$ids" != "$window" ]; then
    fail "after the second launch the windows titled '$title' are '$ids', not only the first hub's $window"
fi

check_quit "$first" SIGTERM "$window"

# --- the other ways to quit, one run each ----------------------------------------------------
for how in SIGINT WM_DELETE_WINDOW; do
    launch "$how"
    wait_for_window "$hub"
    check_quit "$hub" "$how" "$window"
done

if [ "$failures" -gt 0 ]; then
    echo "window test: $failures check(s) failed" >&2
    exit 1
fi
echo "window test: every check passed"
