#!/usr/bin/env bash
# The Linux code-signature tool: a signed bundle verifies, and every kind of change after signing,
# or a signature by another key, makes it fail.
set -u
codesign="$1"
work=$(mktemp -d /tmp/orvo-codesign.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

openssl genpkey -algorithm ed25519 -out maker.pem 2>/dev/null
openssl pkey -in maker.pem -pubout -out maker.pub.pem
openssl genpkey -algorithm ed25519 -out other.pem 2>/dev/null

make_bundle() {
    rm -rf "$1"
    mkdir -p "$1/Contents/MacOS" "$1/Contents/Resources/sub"
    printf '<plist><dict><key>CFBundleExecutable</key><string>Orvo Hub</string></dict></plist>\n' > "$1/Contents/Info.plist"
    printf '#!/bin/sh\necho hub\n' > "$1/Contents/MacOS/Orvo Hub"
    chmod 755 "$1/Contents/MacOS/Orvo Hub"
    printf 'data' > "$1/Contents/Resources/sub/data.bin"
    ln -s sub/data.bin "$1/Contents/Resources/data-link"
}

failures=0
check() { # name expected-status command...
    local name=$1 expected=$2
    shift 2
    "$@" >/dev/null 2>&1
    local status=$?
    if { [ "$expected" = ok ] && [ $status -ne 0 ]; } || { [ "$expected" = fails ] && [ $status -eq 0 ]; }; then
        echo "FAIL: $name (status $status, expected $expected)"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

verify() { "$codesign" --verify --deep --strict --key maker.pub.pem "$1"; }

make_bundle unsigned.app
check "an unsigned bundle fails" fails verify unsigned.app

# Each row: a change made after signing; every one must make verification fail.
changes=(
    "true"
    "printf X >> 'B.app/Contents/MacOS/Orvo Hub'"
    "printf 'datb' > B.app/Contents/Resources/sub/data.bin"
    "touch B.app/Contents/Resources/extra.txt"
    "rm B.app/Contents/Resources/sub/data.bin"
    "chmod 700 'B.app/Contents/MacOS/Orvo Hub'"
    "rm B.app/Contents/Info.plist && ln -s Resources/sub/data.bin B.app/Contents/Info.plist"
    "rm B.app/Contents/Resources/data-link && ln -s /etc/passwd B.app/Contents/Resources/data-link"
    "mkdir B.app/Contents/Resources/empty"
    "touch B.app/README"
    "printf '' > B.app/Contents/_CodeSignature/CodeResources"
    "touch B.app/Contents/_CodeSignature/extra"
)
for change in "${changes[@]}"; do
    make_bundle B.app
    "$codesign" --sign maker.pem B.app || { echo "FAIL: signing"; exit 1; }
    eval "$change"
    if [ "$change" = "true" ]; then
        check "a signed, untouched bundle verifies" ok verify B.app
    else
        check "changed after signing: $change" fails verify B.app
    fi
done

# A tab, a line break or another control character in a path or a link target could make one
# entry read as several: none is signed.
controls=(
    "ln -s $'sub/data.bin\tx' E.app/Contents/Resources/tab-link"
    "ln -s $'sub/data.bin\nContents/Resources/x' E.app/Contents/Resources/newline-link"
    "touch E.app/Contents/Resources/$'bell\a.txt'"
    "touch E.app/Contents/Resources/$'line\rbreak.txt'"
)
for control in "${controls[@]}"; do
    make_bundle E.app
    eval "$control"
    check "refused at signing: $control" fails "$codesign" --sign maker.pem E.app
done

# A list forged through a link target: the entries after the link move into its target and go
# from the bundle, which then lists the same bytes as the signed one. Verification refuses it.
make_bundle F.app
"$codesign" --sign maker.pem F.app || { echo "FAIL: signing"; exit 1; }
rest=$(sed -n '/^Contents\/Resources\/data-link\t/,$p' F.app/Contents/_CodeSignature/CodeResources | tail -n +2)
rm -rf F.app/Contents/Resources/sub F.app/Contents/Resources/data-link
ln -s "sub/data.bin"$'\n'"$rest" F.app/Contents/Resources/data-link
check "a list forged through a link target fails" fails verify F.app

make_bundle C.app
"$codesign" --sign other.pem C.app
check "signed with another key fails" fails verify C.app

make_bundle D.app
"$codesign" --sign maker.pem D.app
check "signing twice needs --force" fails "$codesign" --sign maker.pem D.app
check "re-signing with --force verifies" ok "$codesign" --sign maker.pem --force D.app
check "re-signed bundle verifies" ok verify D.app

# Without --key the public key next to the tool is the one that counts.
mkdir -p tool/Resources/bin && cp "$codesign" tool/Resources/bin/codesign
check "no shipped key: nothing verifies" fails tool/Resources/bin/codesign --verify D.app
cp maker.pub.pem tool/Resources/signing-key.pem
check "the shipped key verifies" ok tool/Resources/bin/codesign --verify --deep --strict D.app

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
