#!/usr/bin/env bash
# Fails when a folder of the hub includes one above it: app, window, ui, logic, platform, each
# reading only what lies below it. The tools beside the hub (site, tests, bench, fuzz) may take
# any layer.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(app window ui logic platform)
status=0
for i in "${!layers[@]}"; do
    above=("${layers[@]:0:i}")
    [ ${#above[@]} -eq 0 ] && continue
    pattern=$(IFS='|'; echo "${above[*]}")
    # A loop rather than mapfile, which the Mac's bash 3.2 lacks.
    while IFS= read -r line; do
        echo "layers: ${line} reaches above ${layers[i]}/"
        status=1
    done < <(git ls-files -co --exclude-standard -- "${layers[i]}/*.cpp" "${layers[i]}/*.h" "${layers[i]}/*.mm" \
        | xargs grep -nE "^#include \"(${pattern})/" 2>/dev/null || true)
done
[ "$status" -eq 0 ] && echo "layers: ${layers[*]}, each including only what lies below it"
exit "$status"
