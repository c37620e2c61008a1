# Sourced by the scripts that need a display: starts Xvfb on a free display number when there
# is no DISPLAY, and stops it when the calling script exits.
orvo_start_xvfb()
{
    if [ -n "${DISPLAY:-}" ]; then
        return 0
    fi
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 2200x1500x24 -nolisten tcp >/dev/null 2>&1 &
        ORVO_XVFB_PID=$!
        for _ in $(seq 1 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        if kill -0 "$ORVO_XVFB_PID" 2>/dev/null; then
            export DISPLAY=":$n"
            trap 'kill $ORVO_XVFB_PID 2>/dev/null || true' EXIT
            return 0
        fi
    done
    echo "could not start Xvfb" >&2
    return 1
}
