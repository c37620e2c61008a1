#!/usr/bin/env python3
"""Makes the demo's made-up data: small fake bundles with believable versions and patch notes.

    demo-data.py releases DIR [MIB]
                                a releases folder for orvo-publish (KEY/VERSION/...); with MIB,
                                each newest bundle carries MIB MiB of random bytes, so that its
                                archive takes a few seconds at `make demo`'s pace
    demo-data.py home DIR       a home folder with some of them installed at older versions

Both come from the one table below, so "up to date" in the home is the newest release. Gavrel
is never published, Darrow is published but not installed, Halvern is installed up to date,
and the hub's own newest release is 1.7.0 so the hub finds nothing newer than itself.
"""

import os
import pathlib
import sys

# Newest last. A version is (number, headline or None, changes); a headline line reads
# "1.4.0 | March 2026 | Smoother attack", a bare one just "1.4.1".
RELEASES = {
    "Korvel": [
        ("1.3.1", ("November 2025", "Steadier meters"), ["Gain-reduction meter no longer flickers at low levels"]),
        ("1.4.0", ("February 2026", "Sidechain filter"), ["High-pass on the sidechain, 20 to 500 Hz", "New Glue preset bank"]),
        ("1.4.2", None, ["Fixes a click when bypassing during playback", "Lower CPU at 96 kHz"]),
    ],
    "Halvern": [
        ("2.0.0", ("October 2025", "Hall mode"), ["New hall algorithm beside the plate", "Pre-delay syncs to tempo"]),
        ("2.1.0", ("March 2026", "Longer tails"), ["Decay up to 30 seconds", "Freeze button", "Ducking amount knob"]),
    ],
    "Pellin": [
        ("1.1.0", ("July 2025", "Tape age"), ["Tape age control, from fresh to worn"]),
        ("1.2.0", ("December 2025", "Ping-pong"), ["Ping-pong mode", "Wow and flutter follow the tape age"]),
        ("1.2.1", None, ["Fixes the delay time jumping on project load"]),
        ("1.3.0", ("April 2026", "Drive stage"), ["Drive stage before the tape", "Resizable window"]),
    ],
    "Darrow": [
        ("1.0.0", ("January 2026", "First release"), ["Attack and sustain shaping", "Clip guard on the output"]),
        ("1.0.3", None, ["Sharper attack detection on snares", "Fixes mono tracks in Logic"]),
    ],
    "Tressel": [
        ("0.9.5", ("June 2025", "Public beta"), ["Four bands with their own drive"]),
        ("1.0.0", ("September 2025", "First release"), ["Tape, tube and transistor curves", "Band solo"]),
        ("1.1.0", ("February 2026", "Mid/side"), ["Mid/side per band", "Auto gain that follows the drive"]),
    ],
    "Movane": [
        ("2.2.0", ("August 2025", "Motion lanes"), ["Four motion lanes per patch"]),
        ("2.3.0", ("January 2026", "Wavetable import"), ["Import your own wavetables", "120 new patches"]),
        ("2.3.1", None, ["Fixes stuck notes with sustain pedal", "Patch browser remembers the last folder"]),
    ],
    "Ferrin": [
        ("1.5.0", ("May 2025", "Drift"), ["Analog drift amount", "Glide in legato only"]),
        ("1.6.0", ("March 2026", "Sub oscillator"), ["Sub oscillator, one or two octaves down", "Filter keytracking"]),
    ],
    "Gavrel": [
        ("0.9.0", ("April 2026", "Private beta"), ["Grain size and spray", "Freeze the buffer"]),
    ],
    "Ledra": [
        ("1.1.0", ("June 2025", "Smart tags"), ["Tags by key and tempo, read from the file"]),
        ("1.2.0", ("November 2025", "Waveform preview"), ["Waveform preview while you browse", "Drag to the DAW"]),
        ("1.3.0", ("March 2026", "Collections"), ["Collections that update themselves", "Faster first scan"]),
    ],
    "DrumWisp": [
        ("1.0.0", ("August 2025", "First release"), ["Humanizes timing and velocity per drum"]),
        ("1.1.0", ("February 2026", "Swing"), ["Swing per lane", "Keeps flams together"]),
    ],
    "hub": [
        ("1.6.2", None, ["Fixes the progress bar stopping at 99 %"]),
        ("1.7.0", ("March 2026", "Patch notes"), ["What's new for every product", "Update all"]),
    ],
}

UNPUBLISHED = {"Gavrel"}
NO_VST3 = {"Ferrin"}
APP_TITLES = {"Ledra": "Orvo Ledra", "hub": "Orvo Hub"}

# What the demo home has installed: a version, or the newest one.
INSTALLED = {
    "Korvel": "1.4.0",
    "Halvern": "newest",
    "Pellin": "1.1.0",
    "Tressel": "1.0.0",
    "Movane": "2.2.0",
    "Ferrin": "1.5.0",
    "Gavrel": "0.9.0",
    "Ledra": "1.2.0",
}

PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>CFBundleExecutable</key>
  <string>{name}</string>
  <key>CFBundleIdentifier</key>
  <string>{identifier}</string>
  <key>CFBundleShortVersionString</key>
  <string>{version}</string>
  <key>CFBundleVersion</key>
  <string>{version}</string>
</dict>
</plist>
"""


def bundle_identifier(path):
    """The CFBundleIdentifier the hub requires of a bundle of this name: logic/CatalogueData.cpp's
    table for a build without ORVO_PRODUCT_IDS, and the hub's ORVO_BUNDLE_ID."""
    stem, suffix = path.stem, path.suffix
    if suffix == ".component":
        return "com.velquor.%s.au" % stem.lower()
    if suffix == ".vst3":
        return "com.velquor.%s.vst3" % stem.lower()
    if stem == "Orvo Hub":
        return os.environ.get("ORVO_BUNDLE_ID", "com.velquor.orvohub")
    return "com.velquor.%s" % stem.replace("Orvo ", "").replace(" ", "").lower()


def make_bundle(path, version, padding_mib=0):
    name = path.stem
    contents = path / "Contents"
    (contents / "MacOS").mkdir(parents=True)
    (contents / "Resources").mkdir()
    identifier = bundle_identifier(path)
    (contents / "Info.plist").write_text(PLIST.format(name=name, identifier=identifier, version=version))
    binary = contents / "MacOS" / name
    binary.write_text(f"#!/bin/sh\necho '{name} {version} (demo build)'\n")
    binary.chmod(0o755)
    (contents / "Resources" / "about.txt").write_text(f"{name} {version}, a demo bundle of a few bytes.\n")
    if padding_mib:
        # Random, so that the archive stays as large as the bundle.
        (contents / "Resources" / "samples.bin").write_bytes(os.urandom(int(padding_mib * 1024 * 1024)))


def notes_up_to(key, index):
    lines = []
    for number, headline, changes in reversed(RELEASES[key][: index + 1]):
        lines.append(f"{number} | {headline[0]} | {headline[1]}" if headline else number)
        lines += [f"- {change}" for change in changes]
        lines.append("")
    return "\n".join(lines)


def bundles(key, root, version):
    if key in APP_TITLES:
        return [root / f"{APP_TITLES[key]}.app"]
    if key == "DrumWisp":
        return []
    found = [root / f"{key}.component"]
    if key not in NO_VST3:
        found.append(root / f"{key}.vst3")
    return found


def make_releases(root, padding_mib=0):
    for key, versions in RELEASES.items():
        if key in UNPUBLISHED:
            continue
        for index, (number, _, _) in enumerate(versions):
            folder = root / key / number
            folder.mkdir(parents=True)
            newest = index == len(versions) - 1
            for bundle in bundles(key, folder, number):
                make_bundle(bundle, number, padding_mib if newest else 0)
            (folder / "notes.txt").write_text(notes_up_to(key, index))


def make_home(home):
    library = home / "Library"
    for key, installed in INSTALLED.items():
        version = RELEASES[key][-1][0] if installed == "newest" else installed
        if key in APP_TITLES:
            make_bundle(home / "Applications" / f"{APP_TITLES[key]}.app", version)
            continue
        make_bundle(library / "Audio" / "Plug-Ins" / "Components" / f"{key}.component", version)
        if key not in NO_VST3:
            make_bundle(library / "Audio" / "Plug-Ins" / "VST3" / f"{key}.vst3", version)
    (library / "Application Support" / "Velquor" / "Hub").mkdir(parents=True)


def main(args):
    if len(args) not in (2, 3) or args[0] not in ("releases", "home") or (len(args) == 3 and args[0] != "releases"):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    target = pathlib.Path(args[1])
    # Never fills a folder that holds anything already: it could be someone's real home.
    if target.exists() and any(target.iterdir()):
        print(f"demo-data.py: {target} is not empty", file=sys.stderr)
        return 1
    target.mkdir(parents=True, exist_ok=True)
    if args[0] == "releases":
        make_releases(target, float(args[2]) if len(args) == 3 else 0)
    else:
        make_home(target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
