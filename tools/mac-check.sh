#!/usr/bin/env bash
# The Mac's own check, for a Mac developer before handing work in: builds the hub against JUCE 8
# (make's default on a Mac), runs its tests (on a Mac the unit tests and the script checks; the
# X11 and Linux stand-in tests are not built there), then checks the bundle that macOS would open:
# its Info.plist and its signature. Linux cannot run it: there the same Info.plist check runs
# in make test (the hub_bundle test) and signatures are the stand-in's.
#   tools/mac-check.sh BUILD JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-2}

if [ "$(uname -s)" != Darwin ]; then
    echo "make mac-check runs on a Mac only; on Linux, make test JUCE=8 builds and tests against the same JUCE." >&2
    exit 1
fi

"${MAKE:-make}" build BUILD="$build" JOBS="$jobs"
(cd "$build" && ctest --no-tests=error --output-on-failure -j "$jobs")

setting() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
bundle="$build/Orvo Hub.app"
python3 tools/check-bundle.py "$bundle" "$(setting ORVO_HUB_VERSION)" "$(setting ORVO_BUNDLE_ID)" --signed
plutil -lint "$bundle/Contents/Info.plist"
codesign --display --verbose=2 "$bundle" 2>&1 | grep -E '^(Identifier|Format|Signature|TeamIdentifier)=' || true
echo "mac-check: $bundle built, tested and checked"
