#!/usr/bin/env bash
# The hub as the maker ships it, on a Mac: a universal build (arm64 and x86_64) with the maker's
# keys and team built in, signed inside out with the hardened runtime, a secure timestamp and the
# hub's entitlements, notarized, stapled, and checked the way macOS will check it.
#   tools/release.sh [--dry-run]          (make release, make release DRY_RUN=1)
# It needs, and refuses to start without:
#   ORVO_SIGNING_PUBLIC_KEY   the maker's Ed25519 public key (PEM) that verifies hub releases
#   ORVO_MANIFEST_PUBLIC_KEY  the public key (PEM) that verifies the site's signed manifest, or
#                             several separated by ';'
#   ORVO_SIGNING_TEAM_ID      the maker's Apple team (the hub installs only what it signed)
#   ORVO_SIGNING_IDENTITY     the keychain's "Developer ID Application: ..." identity
#   ORVO_NOTARY_PROFILE       a notarytool keychain profile (xcrun notarytool store-credentials)
# --dry-run prints every command instead of running it, on any system; a real run needs a Mac.
# ORVO_RELEASE_BUILD (build-release) is its build tree, JUCE8_TARBALL the JUCE release to build
# against (make passes both).
set -euo pipefail
cd "$(dirname "$0")/.."

dry_run=0
case "${1:-}" in
    --dry-run) dry_run=1 ;;
    "") ;;
    *)
        echo "usage: tools/release.sh [--dry-run]" >&2
        exit 64
        ;;
esac

required=(ORVO_SIGNING_PUBLIC_KEY ORVO_MANIFEST_PUBLIC_KEY ORVO_SIGNING_TEAM_ID ORVO_SIGNING_IDENTITY ORVO_NOTARY_PROFILE)
missing=()
for name in "${required[@]}"; do
    [ -n "${!name:-}" ] || missing+=("$name")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "make release: set ${missing[*]} first (tools/release.sh says what each one is)." >&2
    exit 2
fi
if [ "$dry_run" = 0 ] && [ "$(uname -s)" != Darwin ]; then
    echo "make release signs and notarizes with Apple's tools: it runs on a Mac only." >&2
    echo "make release DRY_RUN=1 prints the commands it would run." >&2
    exit 1
fi
if [ "$dry_run" = 0 ]; then
    # The manifest's keys may be several, as CMake takes a list.
    IFS=';' read -r -a manifest_keys <<<"$ORVO_MANIFEST_PUBLIC_KEY"
    for key in "$ORVO_SIGNING_PUBLIC_KEY" "${manifest_keys[@]}"; do
        [ -f "$key" ] || {
            echo "make release: no such key file: $key" >&2
            exit 2
        }
    done
fi

build=${ORVO_RELEASE_BUILD:-build-release}
tarball=${JUCE8_TARBALL:-../shared/juce/juce-8.0.9.tar.xz}
bundle="$build/Orvo Hub.app"
helpers="$bundle/Contents/Helpers"
archive="$build/Orvo Hub-notarize.zip"
sign=(codesign --force --options runtime --timestamp --sign "$ORVO_SIGNING_IDENTITY")

# Each command as one line a shell would read back the same, whether it runs or not.
run() {
    if [ "$dry_run" = 1 ]; then
        local line="" word
        for word in "$@"; do
            line+="${line:+ }$(printf '%q' "$word")"
        done
        echo "$line"
    else
        "$@"
    fi
}

run tools/juce-source.sh "$build/juce-8.0.9" "$tarball"
run cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_OSX_ARCHITECTURES=arm64;x86_64" \
    "-DORVO_JUCE_SOURCE=$PWD/$build/juce-8.0.9" -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCHMARKS=OFF \
    "-DORVO_SIGNING_PUBLIC_KEY=$ORVO_SIGNING_PUBLIC_KEY" "-DORVO_MANIFEST_PUBLIC_KEY=$ORVO_MANIFEST_PUBLIC_KEY" \
    "-DORVO_SIGNING_TEAM_ID=$ORVO_SIGNING_TEAM_ID" "-DORVO_SIGNING_IDENTITY=$ORVO_SIGNING_IDENTITY"
run cmake --build "$build" --target OrvoHub

# Inside out: the helpers first, each a signed executable of its own, then the bundle that seals
# them, with the entitlements only the hub needs.
for tool in orvo-exchange orvo-version-check; do
    run "${sign[@]}" "$helpers/$tool"
done
run "${sign[@]}" --entitlements app/OrvoHub.entitlements "$bundle"
run codesign --verify --deep --strict --verbose=2 "$bundle"

# The notary service takes an archive; the ticket it issues is stapled to the bundle itself, so
# the bundle opens offline, and the bundle is what orvo-publish packs.
run ditto -c -k --keepParent "$bundle" "$archive"
run xcrun notarytool submit "$archive" --keychain-profile "$ORVO_NOTARY_PROFILE" --wait
run xcrun stapler staple "$bundle"
run python3 tools/check-bundle.py "$bundle" "$(sed -n 's/^set(ORVO_HUB_VERSION "\([^"]*\)".*/\1/p' CMakeLists.txt)" \
    "$(sed -n 's/^set(ORVO_BUNDLE_ID "\([^"]*\)".*/\1/p' CMakeLists.txt)" --release

if [ "$dry_run" = 1 ]; then
    echo "release: dry run, nothing was built or signed" >&2
else
    echo "release: $bundle is signed, notarized and stapled; publish it with orvo-publish"
fi
