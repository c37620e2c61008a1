# Waits shared by the scripts that drive the hub's real window with xdotool. Sourced, not run.

# A hub slowed by the thread sanitizer can leave X input it has already read unhandled until more
# X traffic comes; in that build (ORVO_WINDOW_TSAN=1) a pointer nudge, as a resting hand gives,
# brings it. Other builds are left alone.
nudge() {
    [ "${ORVO_WINDOW_TSAN:-0}" = 1 ] && xdotool mousemove_relative -- 1 0 mousemove_relative -- -1 0
    true
}

# Polls $1 times, 0.2 s apart, for a popup menu's own window to show: keys
# sent before it shows go to the main window instead.
wait_for_menu() {
    local i
    for i in $(seq 1 "$1"); do
        xdotool search --onlyvisible --name '^menu$' >/dev/null 2>&1 && return 0
        [ $((i % 10)) -eq 0 ] && nudge
        sleep 0.2
    done
    return 1
}
