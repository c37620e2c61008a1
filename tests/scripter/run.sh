#!/usr/bin/env bash
# Runs the Drum Wisp script tests under Node.js; CTest counts exit code 77 as skipped.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v node >/dev/null 2>&1; then
    echo "skipped: node is not installed (tools/ensure-packages.sh installs nodejs)"
    exit 77
fi
exec node "$here/drumwisp.test.js" "${1:-$here/../../resources/DrumWisp.js}"
