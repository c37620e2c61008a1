#!/usr/bin/env bash
# Reports every source file whose layout differs from .clang-format; rewrites nothing.
# The layout is clang-format 14's (Debian's); another version lays some lines out otherwise, so
# there the check is skipped (exit 77), saying so.
set -euo pipefail
cd "$(dirname "$0")/.."
major=$(clang-format --version 2>/dev/null | sed -n 's/.*version \([0-9]*\).*/\1/p' || true)
if [ "$major" != 14 ]; then
    echo "format: not checked: clang-format ${major:-(none)} here, the layout is clang-format 14's"
    exit 77
fi
# A loop rather than mapfile, which the Mac's bash 3.2 lacks.
files=()
while IFS= read -r file; do
    files+=("$file")
done < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.mm' | grep -v '^build' || true)
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files checked"
