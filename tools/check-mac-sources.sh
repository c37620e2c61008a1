#!/usr/bin/env bash
# Compiles the Apple-only sources on Linux with clang, the project's warnings as errors, against
# JUCE 8's headers read as a Mac build reads them (JUCE_MAC) and stand-ins for the few Apple
# headers they reach (tools/mac-stubs): what Apple clang would refuse in them fails here first.
# Syntax and types only: nothing is linked or run.
#   tools/check-mac-sources.sh JUCE_MODULES_DIR [CLANG++]
set -euo pipefail
cd "$(dirname "$0")/.."
modules=${1:?usage: tools/check-mac-sources.sh JUCE_MODULES_DIR [CLANG++]}
compiler=${2:-clang++}

if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "no $compiler: the Apple-only sources are not checked" >&2
    exit 77
fi

flags=(-std=c++17 -fsyntax-only -x c++ -DNDEBUG=1 -DJUCE_MAC=1 -DORVO_SIGNING_TEAM_ID='""'
    -DORVO_SITE_URL='"https://hub.velquor.com"' -DORVO_BUNDLE_ID='"com.velquor.orvohub"' -DORVO_HUB_VERSION='"1.7.0"'
    -DJUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 -DJUCE_STANDALONE_APPLICATION=1 -DJUCE_USE_CURL=0
    -include tools/mac-stubs/prelude.h -Itools/mac-stubs -I. -isystem "$modules"
    $(sed -n '/^set(ORVO_WARNING_FLAGS/,/)/p' cmake/Warnings.cmake | tr -d '()' | tr ' ' '\n' | grep '^-W' |
        grep -v '^-Wno-maybe-uninitialized$'))

failed=0
for source in platform/mac/*.mm platform/mac/*.cpp; do
    if "$compiler" "${flags[@]}" "$source"; then
        echo "ok: $source"
    else
        echo "FAILED: $source" >&2
        failed=1
    fi
done
exit "$failed"
