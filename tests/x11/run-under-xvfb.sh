#!/usr/bin/env bash
# Runs a test program under an Xvfb of its own, never on a developer's screen, and passes on its
# exit status.
#
#   run-under-xvfb.sh INTERN_HELPER PROGRAM [ARGS...]
#
# INTERN_HELPER --intern interns the window-manager atoms first: on a bare Xvfb they don't exist,
# and JUCE's X code fails on the first window it opens without them.
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 INTERN_HELPER PROGRAM [ARGS...]" >&2
    exit 64
fi
intern_helper=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/xvfb.sh"

orvo_start_xvfb --own || exit 1
"$intern_helper" --intern || {
    echo "$intern_helper --intern failed" >&2
    exit 1
}
"$@"
status=$?
orvo_stop_xvfb
exit "$status"
