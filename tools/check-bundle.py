#!/usr/bin/env python3
"""Checks a built Orvo Hub.app: what its Info.plist says and, with --signed, its code signature.

  check-bundle.py BUNDLE VERSION BUNDLE_ID [--signed | --release]

The Info.plist (XML or binary) must name the executable in Contents/MacOS, the identifier, the
version on both version keys, an application package, the oldest macOS it runs on
(LSMinimumSystemVersion, 10.11 or later, the oldest JUCE 8.0.9 supports), and why it sends Apple
events (its update script asks it to quit through them). --signed has the first codesign on PATH
verify the whole bundle, as macOS does before it opens it. The Info.plist must also name the
hub's icon (CFBundleIconFile), which Contents/Resources must hold.

--release checks what make release hands out, with the Mac's own tools (lipo, codesign, xcrun):
the signature as --signed does; the executable and each helper in Contents/Helpers built for
arm64 and x86_64 and signed with the hardened runtime and a secure timestamp; no executable left
among the resources; the notary's ticket stapled to the bundle.
"""

import os
import plistlib
import re
import subprocess
import sys


def version_tuple(text):
    return tuple(int(part) for part in text.split("."))


def problems(bundle, version, bundle_id):
    try:
        with open(os.path.join(bundle, "Contents", "Info.plist"), "rb") as f:
            info = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as error:
        return ["Contents/Info.plist cannot be read: %s" % error]

    found = []
    executable = info.get("CFBundleExecutable", "")
    path = os.path.join(bundle, "Contents", "MacOS", executable)
    if executable != "Orvo Hub" or not (os.path.isfile(path) and os.access(path, os.X_OK)):
        found.append("CFBundleExecutable %r is not the executable Contents/MacOS/Orvo Hub" % executable)
    for key, want in (("CFBundleIdentifier", bundle_id), ("CFBundleShortVersionString", version),
                      ("CFBundleVersion", version), ("CFBundlePackageType", "APPL")):
        if info.get(key) != want:
            found.append("%s is %r, not %r" % (key, info.get(key), want))
    minimum = info.get("LSMinimumSystemVersion", "")
    try:
        if version_tuple(minimum) < (10, 11):
            found.append("LSMinimumSystemVersion %s is older than JUCE 8.0.9 supports (10.11)" % minimum)
    except ValueError:
        found.append("LSMinimumSystemVersion %r is no macOS version" % minimum)
    if not str(info.get("NSAppleEventsUsageDescription", "")).strip():
        found.append("NSAppleEventsUsageDescription is missing: macOS would refuse the update's quit request")
    icon = str(info.get("CFBundleIconFile", ""))
    if not icon:
        found.append("CFBundleIconFile is missing: Finder and the Dock would show a blank icon")
    elif not os.path.isfile(os.path.join(bundle, "Contents", "Resources", icon if icon.endswith(".icns") else icon + ".icns")):
        found.append("CFBundleIconFile names %r, which Contents/Resources does not hold" % icon)
    return found


HELPERS = ("orvo-exchange", "orvo-version-check")
ARCHITECTURES = {"arm64", "x86_64"}


def output(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


def signed_code_problems(path, name):
    """A universal executable signed with the hardened runtime and a secure timestamp."""
    found = []
    code, archs = output(["lipo", "-archs", path])
    missing = ARCHITECTURES - set(archs.split()) if code == 0 else ARCHITECTURES
    if missing:
        found.append("%s is not built for %s (lipo says: %s)" % (name, " and ".join(sorted(missing)), archs.strip()))
    code, details = output(["codesign", "--display", "--verbose=4", path])
    if code != 0:
        return found + ["%s carries no signature: %s" % (name, details.strip())]
    flags = re.findall(r"^CodeDirectory .*?flags=0x[0-9a-fA-F]+\(([^)]*)\)", details, re.MULTILINE)
    if not any("runtime" in named.split(",") for named in flags):
        found.append("%s is not signed with the hardened runtime (--options runtime)" % name)
    if not any(line.startswith("Timestamp=") for line in details.splitlines()):
        found.append("%s has no secure timestamp (--timestamp): notarization refuses it" % name)
    return found


def release_problems(bundle):
    found = []
    contents = os.path.join(bundle, "Contents")
    found += signed_code_problems(os.path.join(contents, "MacOS", "Orvo Hub"), "Contents/MacOS/Orvo Hub")
    for helper in HELPERS:
        path = os.path.join(contents, "Helpers", helper)
        if not os.path.isfile(path):
            found.append("Contents/Helpers/%s is missing" % helper)
        else:
            found += signed_code_problems(path, "Contents/Helpers/" + helper)
    resources_bin = os.path.join(contents, "Resources", "bin")
    if os.path.isdir(resources_bin) and os.listdir(resources_bin):
        found.append("Contents/Resources/bin holds executables: Apple seals resources as data, not code")
    code, said = output(["xcrun", "stapler", "validate", bundle])
    if code != 0:
        found.append("no notarization ticket is stapled: " + said.strip())
    return found


def main(argv):
    args = [a for a in argv if a not in ("--signed", "--release")]
    if len(args) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 64
    bundle, version, bundle_id = args
    found = problems(bundle, version, bundle_id)
    release = "--release" in argv
    if "--signed" in argv or release:
        verified = subprocess.run(["codesign", "--verify", "--deep", "--strict", bundle],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if verified.returncode != 0:
            found.append("codesign --verify fails: " + verified.stdout.strip())
    if release:
        found += release_problems(bundle)
    for problem in found:
        print("%s: %s" % (bundle, problem), file=sys.stderr)
    if not found:
        what = " and release signature, architectures and ticket" if release else " and signature" if "--signed" in argv else ""
        print("%s: Info.plist%s as it should be" % (bundle, what))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
