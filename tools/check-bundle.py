#!/usr/bin/env python3
"""Checks a built Orvo Hub.app: what its Info.plist says and, with --signed, its code signature.

  check-bundle.py BUNDLE VERSION BUNDLE_ID [--signed]

The Info.plist (XML or binary) must name the executable in Contents/MacOS, the identifier, the
version on both version keys, an application package, the oldest macOS it runs on
(LSMinimumSystemVersion, 10.11 or later, the oldest JUCE 8.0.9 supports), and why it sends Apple
events (its update script asks it to quit through them). --signed has the first codesign on PATH
verify the whole bundle, as macOS does before it opens it.
"""

import os
import plistlib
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
    return found


def main(argv):
    args = [a for a in argv if a != "--signed"]
    if len(args) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 64
    bundle, version, bundle_id = args
    found = problems(bundle, version, bundle_id)
    if "--signed" in argv:
        verified = subprocess.run(["codesign", "--verify", "--deep", "--strict", bundle],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if verified.returncode != 0:
            found.append("codesign --verify fails: " + verified.stdout.strip())
    for problem in found:
        print("%s: %s" % (bundle, problem), file=sys.stderr)
    if not found:
        print("%s: Info.plist%s as it should be" % (bundle, " and signature" if "--signed" in argv else ""))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
