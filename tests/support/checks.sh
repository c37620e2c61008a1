# Checks and process helpers shared by the scripts that drive the hub's real window. Sourced, not
# run; the script sets checks_name first, the name its abort message gives.

# Each failed check is counted and the script goes on; abort ends it at once (its EXIT trap still
# cleans up).
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
ok() { echo "ok: $*"; }
abort() {
    fail "$*"
    echo "$checks_name: stopped after $failures failed check(s)" >&2
    exit 1
}

# Whether process $1 still runs; a zombie has ended.
alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ "${state:0:1}" != Z ]
}

# Ends process $1 if there is one: SIGTERM, up to 3 s to go, then SIGKILL; reaps it.
stop_process() {
    [ -n "$1" ] || return 0
    if alive "$1"; then
        kill -TERM "$1" 2>/dev/null
        for _ in $(seq 1 30); do
            alive "$1" || break
            sleep 0.1
        done
        alive "$1" && kill -KILL "$1" 2>/dev/null
    fi
    wait "$1" 2>/dev/null
}
