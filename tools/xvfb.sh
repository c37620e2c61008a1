# shellcheck shell=bash
# Sourced by the scripts that need a display.
#
#   orvo_start_xvfb          starts Xvfb when there is no DISPLAY; keeps the one there is
#   orvo_start_xvfb --own    always starts one, so tests never draw on a developer's screen
#   orvo_stop_xvfb           stops the one started here, if any, and waits for it
#
# Xvfb picks a free display number itself (-displayfd), so two scripts starting at once can't
# collide. It runs with -noreset: atoms interned by one client outlive it, as they do on a
# desktop where the window manager stays connected. The server stops when the calling script
# exits; a script that sets its own EXIT trap calls orvo_stop_xvfb from it.
ORVO_XVFB_PID=
ORVO_XVFB_SCREEN="${ORVO_XVFB_SCREEN:-2200x1500x24}"

orvo_stop_xvfb()
{
    [ -n "$ORVO_XVFB_PID" ] || return 0
    kill "$ORVO_XVFB_PID" 2>/dev/null || true
    wait "$ORVO_XVFB_PID" 2>/dev/null || true
    ORVO_XVFB_PID=
}

orvo_start_xvfb()
{
    if [ "${1:-}" != "--own" ] && [ -n "${DISPLAY:-}" ]; then
        return 0
    fi

    local ready n
    ready=$(mktemp "${TMPDIR:-/tmp}/orvo-xvfb.XXXXXX")
    Xvfb -displayfd 3 -screen 0 "$ORVO_XVFB_SCREEN" -nolisten tcp -noreset 3>"$ready" >/dev/null 2>&1 &
    ORVO_XVFB_PID=$!
    trap orvo_stop_xvfb EXIT

    # Xvfb writes the display number once it accepts connections.
    for _ in $(seq 1 100); do
        n=$(head -n 1 "$ready")
        [ -n "$n" ] && break
        kill -0 "$ORVO_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$ready"

    if [ -z "$n" ]; then
        orvo_stop_xvfb
        echo "could not start Xvfb" >&2
        return 1
    fi
    export DISPLAY=":$n"
}
