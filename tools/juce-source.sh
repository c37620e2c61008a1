#!/usr/bin/env bash
# The JUCE source folder of a make JUCE=8 build: kept as it is once it holds JUCE's CMakeLists.txt,
# else extracted from the release tarball (which is never part of the repository).
#   tools/juce-source.sh DIR TARBALL      nothing to do when DIR is empty (the installed JUCE)
set -euo pipefail
dir=${1:-}
tarball=${2:-}

[ -n "$dir" ] || exit 0
[ -f "$dir/CMakeLists.txt" ] && exit 0

if [ ! -f "$tarball" ]; then
    echo "No JUCE source in $dir, and no release to extract it from at ${tarball:-(none)}:" >&2
    echo "pass JUCE_SOURCE=DIR (a JUCE 8.0.9 source folder) or JUCE8_TARBALL=FILE." >&2
    exit 1
fi

# Extracted beside the folder and renamed into place, so a run cut short is never taken for a
# whole source folder by the next one.
partial="$dir.partial"
rm -rf "$partial"
mkdir -p "$partial"
echo "Extracting $(basename "$tarball") into $dir"
tar -xJf "$tarball" -C "$partial"

top="$partial"
if [ ! -f "$top/CMakeLists.txt" ]; then
    # A release packed inside a folder of its own.
    found=$(find "$partial" -mindepth 2 -maxdepth 2 -name CMakeLists.txt | head -n 1)
    top=$(dirname "${found:-$partial/none/x}")
fi
if [ ! -d "$top/modules/juce_core" ]; then
    echo "$tarball holds no JUCE source folder" >&2
    rm -rf "$partial"
    exit 1
fi

rm -rf "$dir"
mv "$top" "$dir"
rm -rf "$partial"
