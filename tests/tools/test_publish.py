"""orvo-publish: a site built from a small releases folder, read back the hub's way, served over
HTTP and fetched with curl, unpacked with ditto and unzip; then every release it must refuse."""

import base64
import contextlib
import datetime
import functools
import hashlib
import http.server
import json
import os
import pathlib
import plistlib
import shutil
import subprocess
import tempfile
import threading
import unittest
import urllib.parse

HERE = pathlib.Path(__file__).resolve().parent
PUBLISH = os.environ.get("ORVO_PUBLISH", str(HERE.parents[1] / "build" / "site" / "orvo-publish"))
DITTO_DIR = os.environ.get("ORVO_DITTO_DIR", str(HERE.parents[1] / "platform" / "linux" / "bin"))
DEMO_DATA = HERE.parents[1] / "tools" / "demo-data.py"
HUB_VERSION = os.environ.get("ORVO_HUB_VERSION", "1.7.0")

PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>CFBundleExecutable</key>
  <string>{executable}</string>
  <key>CFBundleIdentifier</key>
  <string>{identifier}</string>
  <key>CFBundleShortVersionString</key>
  <string>{version}</string>
</dict>
</plist>
"""

KORVEL_NOTES = "1.10.0 | May 2026 | Sidechain filter\r\n- Sidechain high-pass\r\n- Caf\u00e9 preset \u2014 warmer\r\n\r\n1.9.0\r\n- Faster meters\r\n"
HALVERN_NOTES = "1.5.0 | January 2026 | Longer tails\n- Tails up to 30 s\n"
DRUMWISP_NOTES = "1.1.0 | April 2026\n- Swing per lane\n"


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


def make_bundle(path, version):
    executable = path.stem
    contents = path / "Contents"
    (contents / "MacOS").mkdir(parents=True)
    (contents / "Resources").mkdir()
    (contents / "Info.plist").write_text(
        PLIST.format(executable=executable, identifier=bundle_identifier(path), version=version)
    )
    binary = contents / "MacOS" / executable
    binary.write_bytes(b"\x7fELF fake " + executable.encode() + b"\n")
    binary.chmod(0o755)


def make_releases(root):
    """Two plugins (one with a VST3), two Korvel versions whose order only numbers get right,
    a newest Halvern without notes, the app, the script's notes and a hub release."""
    make_bundle(root / "Korvel" / "1.9.0" / "Korvel.component", "1.9.0")
    (root / "Korvel" / "1.9.0" / "notes.txt").write_text("1.9.0\n- Faster meters\n")
    make_bundle(root / "Korvel" / "1.10.0" / "Korvel.component", "1.10.0")
    make_bundle(root / "Korvel" / "1.10.0" / "Korvel.vst3", "1.10.0")
    (root / "Korvel" / "1.10.0" / "notes.txt").write_bytes(KORVEL_NOTES.encode())
    (root / "Korvel" / "1.10.0" / ".DS_Store").write_bytes(b"\0\0\0\1Bud1")
    make_bundle(root / "Halvern" / "1.5.0" / "Halvern.component", "1.5.0")
    (root / "Halvern" / "1.5.0" / "notes.txt").write_text(HALVERN_NOTES)
    make_bundle(root / "Halvern" / "2.0.0" / "Halvern.component", "2.0.0")
    make_bundle(root / "Ledra" / "1.3.0" / "Orvo Ledra.app", "1.3.0")
    (root / "DrumWisp" / "1.1.0").mkdir(parents=True)
    (root / "DrumWisp" / "1.1.0" / "notes.txt").write_text(DRUMWISP_NOTES)
    make_bundle(root / "hub" / "1.8.0" / "Orvo Hub.app", "1.8.0")
    return root


def tool_env(home, path_first=DITTO_DIR, **extra):
    env = dict(os.environ, HOME=str(home), PATH=f"{path_first}{os.pathsep}{os.environ.get('PATH', '')}")
    env.pop("ORVO_SITE_URL", None)
    env.pop("ORVO_SIGNING_IDENTITY", None)
    env.update(extra)
    return env


def run(command, env):
    return subprocess.run([str(c) for c in command], capture_output=True, text=True, env=env)


def sha256_of(path):
    return hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()


def files_under(root):
    return sorted(str(p.relative_to(root)) for p in pathlib.Path(root).rglob("*") if p.is_file())


@contextlib.contextmanager
def serving(folder):
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=str(folder))
    handler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()
        thread.join()


def split_signed(path):
    """The signature and the list of a manifest.json.signed."""
    line, _, body = path.read_bytes().partition(b"\n")
    return base64.b64decode(line, validate=True), body


def openssl_verifies(scratch, public, signature, data):
    (scratch / "sig.bin").write_bytes(signature)
    (scratch / "data.bin").write_bytes(data)
    result = subprocess.run(["openssl", "pkeyutl", "-verify", "-pubin", "-inkey", public, "-rawin",
                             "-sigfile", scratch / "sig.bin", "-in", scratch / "data.bin"], capture_output=True)
    return result.returncode == 0


class Fixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        self.home = self.root / "home"
        self.home.mkdir()
        self.env = tool_env(self.home)

    def tearDown(self):
        self.tmp.cleanup()

    def signing_key(self):
        """A throw-away Ed25519 key pair; (private, public)."""
        private, public = self.root / "signing.pem", self.root / "signing.pub.pem"
        if not private.exists():
            subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519", "-out", private], check=True,
                           capture_output=True)
            subprocess.run(["openssl", "pkey", "-in", private, "-pubout", "-out", public], check=True)
        return private, public

    def publish(self, *args, env=None, sign=True):
        # Nothing is published unsigned; every build is signed unless a test says not.
        if sign and args and args[0] == "build" and "--sign-key" not in args:
            args = (*args, "--sign-key", self.signing_key()[0])
        return run([PUBLISH, *args], env or self.env)

    def check_json(self, target, *args, env=None):
        result = self.publish("check", target, "--json", *args, env=env)
        return result.returncode, json.loads(result.stdout)


class PublishedSite(Fixture):
    def setUp(self):
        super().setUp()
        self.releases = make_releases(self.root / "releases")
        self.site = self.root / "out" / "site"
        result = self.publish("build", self.releases, self.site)
        self.assertEqual(result.returncode, 0, result.stderr)

    def assert_archives(self, entry, want):
        """entry as published, its sizes and hashes those of the site's files, is want."""
        entry = dict(entry)
        for field in ("au", "vst3", "app"):
            if field in want:
                archive = self.site / urllib.parse.unquote(entry[field])
                self.assertEqual(entry.pop(field + "Size"), archive.stat().st_size)
                self.assertEqual(entry.pop(field + "Sha256"), sha256_of(archive))
        earlier = entry.pop("earlier", [])
        self.assertEqual(len(earlier), len(want.get("earlier", [])))
        for older, wanted in zip(earlier, want.get("earlier", [])):
            self.assert_archives(older, wanted)
        self.assertEqual(entry, {k: v for k, v in want.items() if k != "earlier"})

    def test_manifest_names_newest_versions_relative_urls_exact_sizes_and_hashes(self):
        manifest = json.loads((self.site / "manifest.json").read_text())
        self.assertEqual(set(manifest), {"published", "expires", "items", "hub"})

        # The releases before the newest follow it in "earlier", newest first, with only the
        # archives they have (Korvel 1.9.0 shipped no VST3); the script has nothing to go back to.
        expected = {
            "Korvel": {
                "version": "1.10.0",
                "au": "Korvel/1.10.0/Korvel.component.zip",
                "vst3": "Korvel/1.10.0/Korvel.vst3.zip",
                "notes": KORVEL_NOTES.replace("\r\n", "\n"),
                "earlier": [{"version": "1.9.0", "au": "Korvel/1.9.0/Korvel.component.zip"}],
            },
            "Halvern": {
                "version": "2.0.0",
                "au": "Halvern/2.0.0/Halvern.component.zip",
                "notes": HALVERN_NOTES,
                "earlier": [{"version": "1.5.0", "au": "Halvern/1.5.0/Halvern.component.zip"}],
            },
            "Ledra": {"version": "1.3.0", "app": "Ledra/1.3.0/Orvo%20Ledra.app.zip"},
            "DrumWisp": {"version": "1.1.0", "notes": DRUMWISP_NOTES},
        }
        self.assertEqual(list(manifest["items"]), ["Korvel", "Halvern", "Ledra", "DrumWisp"])

        for key, want in expected.items():
            with self.subTest(key):
                self.assert_archives(manifest["items"][key], want)

        hub = manifest["hub"]
        hub_archive = self.site / "hub" / "1.8.0" / "Orvo Hub.app.zip"
        self.assertEqual(hub["version"], "1.8.0")
        self.assertEqual(hub["url"], "hub/1.8.0/Orvo%20Hub.app.zip")
        self.assertEqual(hub["size"], hub_archive.stat().st_size)
        self.assertEqual(hub["sha256"], sha256_of(hub_archive))

        # The hub's own release is only ever the newest, and nothing is left beside the site.
        self.assertEqual(
            files_under(self.site),
            [
                "Halvern/1.5.0/Halvern.component.zip",
                "Halvern/2.0.0/Halvern.component.zip",
                "Korvel/1.10.0/Korvel.component.zip",
                "Korvel/1.10.0/Korvel.vst3.zip",
                "Korvel/1.9.0/Korvel.component.zip",
                "Ledra/1.3.0/Orvo Ledra.app.zip",
                "hub/1.8.0/Orvo Hub.app.zip",
                "manifest.json",
                "manifest.json.signed",
            ],
        )
        self.assertEqual(os.listdir(self.site.parent), ["site"])

    def test_check_reads_it_as_the_hub_does(self):
        base = "http://127.0.0.1:8123/downloads"
        code, report = self.check_json(self.site, "--base", base)
        self.assertEqual(code, 0)
        self.assertTrue(report["manifestOk"])

        manifest = json.loads((self.site / "manifest.json").read_text())
        for key, entry in manifest["items"].items():
            with self.subTest(key):
                item = report["items"][key]
                self.assertEqual(item["version"], entry["version"])
                self.assertTrue(item["catalogue"])
                self.assertTrue(item["onSite"])
                for field in ("au", "vst3", "app"):
                    self.assertEqual(item[field], f"{base}/{entry[field]}" if field in entry else "")
                    self.assertEqual(item[field + "Size"], entry.get(field + "Size", 0))
                    self.assertEqual(item[field + "Sha256"], entry.get(field + "Sha256", ""))

        self.assertEqual([e["version"] for e in report["items"]["Korvel"]["earlier"]], ["1.9.0"])
        self.assertEqual(report["items"]["Korvel"]["earlier"][0]["au"], f"{base}/Korvel/1.9.0/Korvel.component.zip")
        self.assertEqual(report["items"]["Korvel"]["earlier"][0]["vst3"], "")
        self.assertEqual(report["items"]["Ledra"]["earlier"], [])

        # The versions exactly as the hub's notes reader finds them.
        korvel = report["items"]["Korvel"]["notes"]
        self.assertEqual([(v["version"], v["changes"]) for v in korvel], [("1.10.0", 2), ("1.9.0", 1)])
        self.assertEqual(korvel[1]["label"], "")
        self.assertEqual(report["items"]["Ledra"]["notes"], [])
        self.assertEqual(report["hub"]["url"], f"{base}/hub/1.8.0/Orvo%20Hub.app.zip")
        self.assertEqual(report["hub"]["sha256"], manifest["hub"]["sha256"])

        with self.subTest("the manifest file itself, and the hub's base URL from the environment"):
            env = tool_env(self.home, ORVO_SITE_URL="http://staging.example")
            code, from_file = self.check_json(self.site / "manifest.json", env=env)
            self.assertEqual(code, 0)
            self.assertEqual(from_file["items"]["Halvern"]["au"], "http://staging.example/Halvern/2.0.0/Halvern.component.zip")

        with self.subTest("as text"):
            text = self.publish("check", self.site, "--base", base)
            self.assertEqual(text.returncode, 0)
            self.assertIn("manifestOk: yes", text.stdout)
            self.assertIn(f"{base}/Ledra/1.3.0/Orvo%20Ledra.app.zip", text.stdout)

    def test_every_url_downloads_from_a_server_with_the_size_and_hash_it_states(self):
        with serving(self.site) as base:
            manifest = subprocess.run(
                ["curl", "-fsS", f"{base}/manifest.json?t=1700000000000"], capture_output=True, check=True, env=self.env
            ).stdout
            self.assertEqual(manifest, (self.site / "manifest.json").read_bytes())

            code, report = self.check_json(self.site, "--base", base)
            self.assertEqual(code, 0)
            hub = report["hub"]
            downloads = [(hub["url"], hub["size"], hub["sha256"])]
            for item in report["items"].values():
                for release in [item, *item["earlier"]]:
                    downloads += [(release[f], release[f + "Size"], release[f + "Sha256"])
                                  for f in ("au", "vst3", "app") if release[f]]
            self.assertEqual(len(downloads), 7)

            for number, (url, size, sha256) in enumerate(downloads):
                with self.subTest(url):
                    target = self.root / f"download-{number}.zip"
                    subprocess.run(["curl", "-fsS", "-o", target, url], check=True, env=self.env)
                    self.assertEqual(target.stat().st_size, size)
                    self.assertEqual(sha256_of(target), sha256)

    def test_archives_hold_their_bundle_at_the_top(self):
        for archive in self.site.rglob("*.zip"):
            bundle = archive.name[: -len(".zip")]
            version = archive.parent.name
            for tool in ("ditto", "unzip"):
                with self.subTest(archive.name, tool=tool):
                    dest = self.root / "unpacked" / tool / version / archive.name
                    dest.parent.mkdir(parents=True, exist_ok=True)
                    if tool == "ditto":
                        command = [pathlib.Path(DITTO_DIR) / "ditto", "-x", "-k", archive, dest]
                    else:
                        command = ["unzip", "-q", archive, "-d", dest]
                    subprocess.run([str(c) for c in command], check=True, env=self.env)
                    self.assertEqual(os.listdir(dest), [bundle])
                    self.assertIn(f"<string>{version}</string>", (dest / bundle / "Contents" / "Info.plist").read_text())
                    executable = dest / bundle / "Contents" / "MacOS" / pathlib.Path(bundle).stem
                    self.assertTrue(os.access(executable, os.X_OK))

    def test_every_bundle_is_signed_with_the_key_given(self):
        other = self.root / "other.pem"
        other_public = self.root / "other.pub.pem"
        subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519", "-out", other], check=True, capture_output=True)
        subprocess.run(["openssl", "pkey", "-in", other, "-pubout", "-out", other_public], check=True)

        def verify(bundle, key):
            return subprocess.run([str(pathlib.Path(DITTO_DIR) / "codesign"), "--verify", "--deep", "--strict",
                                   "--key", str(key), str(bundle)], capture_output=True, text=True)

        archives = sorted(self.site.rglob("*.zip"))
        self.assertEqual(len(archives), 7)  # Korvel's three, Halvern's two, Ledra, the hub
        for archive in archives:
            with self.subTest(archive.name):
                dest = self.root / "unpacked" / archive.parent.name / archive.name
                subprocess.run([str(pathlib.Path(DITTO_DIR) / "ditto"), "-x", "-k", str(archive), str(dest)],
                               check=True, env=self.env)
                bundle = dest / archive.name[: -len(".zip")]
                verified = verify(bundle, self.signing_key()[1])
                self.assertEqual(verified.returncode, 0, verified.stderr)
                self.assertIn("not signed by the maker's key", verify(bundle, other_public).stderr)

        # The release folders keep their bundles as they were; only the archived copies are signed.
        self.assertEqual([str(p) for p in self.releases.rglob("_CodeSignature")], [])

    def test_nothing_is_published_unsigned(self):
        without_hub = make_releases(self.root / "without-hub")
        shutil.rmtree(without_hub / "hub")
        for name, releases in (("with a hub release", self.releases), ("plugins and the app only", without_hub)):
            with self.subTest(name):
                unsigned = self.root / ("unsigned-" + name.replace(" ", "-"))
                result = self.publish("build", releases, unsigned, sign=False)
                self.assertEqual(result.returncode, 1)
                self.assertIn("every bundle is published signed: pass --sign-key KEY.pem", result.stderr)
                self.assertFalse(unsigned.exists())

    def test_the_signing_identity_setting_is_what_codesign_signs_as(self):
        # On a Mac the setting names a keychain identity for the real codesign. Here a codesign
        # that records its arguments shows the call, and hands it to the stand-in, which takes a
        # key's path for its identity.
        recorder = self.root / "recording-bin"
        recorder.mkdir()
        calls = self.root / "codesign-calls"
        (recorder / "codesign").write_text(
            f'#!/bin/sh\nprintf "%s\\n" "$@" > "{calls}"\nexec "{DITTO_DIR}/codesign" "$@"\n')
        (recorder / "codesign").chmod(0o755)
        key = str(self.signing_key()[0])
        name = "Developer ID Application: Velquor (A1B2C3)"

        for case, identity, status in (("a key's path", key, 0), ("a keychain name", name, 1)):
            with self.subTest(case):
                out = self.root / case.replace(" ", "-").replace("'", "")
                env = dict(self.env, PATH=f"{recorder}{os.pathsep}{self.env['PATH']}", ORVO_SIGNING_IDENTITY=identity)
                result = self.publish("build", self.releases, out, "--manifest-key", key, env=env, sign=False)
                self.assertEqual(result.returncode, status, result.stderr)
                sent = calls.read_text().splitlines()
                self.assertEqual(sent[:3], ["--sign", identity, "--force"])
                # Every bundle is signed; the recorder keeps the last call, one bundle's.
                self.assertIn(pathlib.Path(sent[3]).suffix, (".component", ".vst3", ".app"))
                if status:
                    self.assertIn("could not be signed with " + name, result.stderr)
                    self.assertFalse(out.exists())

    def test_the_same_releases_publish_the_same_bytes(self):
        # All but the list's dates, which say when it was published.
        again = self.root / "again"
        self.assertEqual(self.publish("build", self.releases, again).returncode, 0)
        self.assertEqual(files_under(again), files_under(self.site))
        for name in files_under(self.site):
            if not name.startswith("manifest.json"):
                self.assertEqual((again / name).read_bytes(), (self.site / name).read_bytes(), name)

        def undated(site):
            manifest = json.loads((site / "manifest.json").read_text())
            del manifest["published"], manifest["expires"]
            return manifest

        self.assertEqual(undated(again), undated(self.site))

    def test_the_signed_list_is_the_plain_one_after_a_signature_line(self):
        plain = (self.site / "manifest.json").read_bytes()
        signature, body = split_signed(self.site / "manifest.json.signed")
        self.assertEqual(body, plain)
        self.assertEqual(len(signature), 64)
        # Checked by openssl, not by the code that signed it; over the prefix and the bytes only.
        public = self.signing_key()[1]
        self.assertTrue(openssl_verifies(self.root, public, signature, b"Orvo Hub manifest\n" + plain))
        self.assertFalse(openssl_verifies(self.root, public, signature, plain))
        self.assertFalse(openssl_verifies(self.root, public, signature, b"Orvo Hub manifest\n" + plain + b" "))

    def test_the_list_says_when_it_was_published_and_until_when_it_holds(self):
        def dates(site):
            manifest = json.loads((site / "manifest.json").read_text())
            return [datetime.datetime.strptime(manifest[k], "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
                    for k in ("published", "expires")]

        now = datetime.datetime.now(datetime.timezone.utc)
        published, expires = dates(self.site)
        self.assertLess(abs((published - now).total_seconds()), 120)
        self.assertEqual(expires - published, datetime.timedelta(days=30))

        week = self.root / "week"
        self.assertEqual(self.publish("build", self.releases, week, "--valid-days", "7").returncode, 0)
        published, expires = dates(week)
        self.assertEqual(expires - published, datetime.timedelta(days=7))

    def test_the_list_is_signed_with_the_manifest_key_when_one_is_given(self):
        other = self.root / "list.pem"
        subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519", "-out", other], check=True)
        other_public = self.root / "list.pub.pem"
        subprocess.run(["openssl", "pkey", "-in", other, "-pubout", "-out", other_public], check=True)
        out = self.root / "own-list-key"
        self.assertEqual(self.publish("build", self.releases, out, "--manifest-key", other).returncode, 0)
        signature, body = split_signed(out / "manifest.json.signed")
        text = b"Orvo Hub manifest\n" + body
        self.assertTrue(openssl_verifies(self.root, other_public, signature, text))
        self.assertFalse(openssl_verifies(self.root, self.signing_key()[1], signature, text))

    def test_sign_stamps_the_list_anew_and_always_later(self):
        before = json.loads((self.site / "manifest.json").read_text())
        stamps = []
        for _ in range(2):
            result = self.publish("sign", self.site, "--manifest-key", self.signing_key()[0], "--valid-days", "2")
            self.assertEqual(result.returncode, 0, result.stderr)
            after = json.loads((self.site / "manifest.json").read_text())
            stamps.append(after["published"])
            self.assertEqual(after["items"], before["items"])
            self.assertEqual(after["hub"], before["hub"])
            signature, body = split_signed(self.site / "manifest.json.signed")
            self.assertEqual(body, (self.site / "manifest.json").read_bytes())
            self.assertTrue(openssl_verifies(self.root, self.signing_key()[1], signature, b"Orvo Hub manifest\n" + body))
        # Two runs within one second still give two times, each later than the last.
        self.assertLess(before["published"], stamps[0])
        self.assertLess(stamps[0], stamps[1])


class Keep(Fixture):
    """--keep N: how many releases of each product the site carries, the newest among them."""

    def test_keep_counts_the_newest_among_the_releases_published(self):
        releases = make_releases(self.root / "releases")
        make_bundle(releases / "Korvel" / "1.8.0" / "Korvel.component", "1.8.0")
        make_bundle(releases / "Korvel" / "1.8.0" / "Korvel.vst3", "1.8.0")

        for keep, korvel_earlier, halvern_earlier in (
            (None, ["1.9.0", "1.8.0"], ["1.5.0"]),
            ("1", [], []),
            ("2", ["1.9.0"], ["1.5.0"]),
            ("10", ["1.9.0", "1.8.0"], ["1.5.0"]),
        ):
            with self.subTest(keep=keep):
                site = self.root / f"site-{keep}"
                extra = ("--keep", keep) if keep else ()
                result = self.publish("build", releases, site, *extra)
                self.assertEqual(result.returncode, 0, result.stderr)
                items = json.loads((site / "manifest.json").read_text())["items"]
                for key, want in (("Korvel", korvel_earlier), ("Halvern", halvern_earlier)):
                    # Today's entry without a list when there is nothing earlier.
                    self.assertEqual("earlier" in items[key], bool(want))
                    self.assertEqual([e["version"] for e in items[key].get("earlier", [])], want)
                    self.assertEqual(items[key]["version"], "1.10.0" if key == "Korvel" else "2.0.0")
                published = {p.split("/")[1] for p in files_under(site) if p.startswith("Korvel/")}
                self.assertEqual(published, {"1.10.0", *korvel_earlier})

    def test_a_keep_that_is_no_count_is_refused(self):
        releases = make_releases(self.root / "releases")
        for keep in ("0", "-1", "two", ""):
            with self.subTest(keep=keep):
                out = self.root / f"site-{keep}"
                result = self.publish("build", releases, out, "--keep", keep)
                self.assertEqual(result.returncode, 1)
                self.assertIn("--keep takes how many releases", result.stderr)
                self.assertFalse(out.exists())

    def test_an_earlier_release_is_checked_as_the_newest_is(self):
        releases = make_releases(self.root / "releases")
        make_bundle(releases / "Korvel" / "1.8.0" / "Korvel.component", "1.8")
        out = self.root / "site"
        result = self.publish("build", releases, out)
        self.assertEqual(result.returncode, 1)
        self.assertIn("Korvel/1.8.0/Korvel.component/Contents/Info.plist", result.stderr)
        self.assertFalse(out.exists())


class Refusals(Fixture):
    def assert_refused(self, result, out, fragment):
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn(fragment, result.stderr)
        self.assertFalse(out.exists())
        self.assertEqual([p for p in os.listdir(out.parent) if "partial" in p], [])

    def test_faulty_releases_are_refused_naming_the_file(self):
        def plist_version(r):
            make_bundle(r / "Pellin" / "1.2.0" / "Pellin.component", "1.2")

        def vst3_version(r):
            shutil.rmtree(r / "Korvel" / "1.10.0" / "Korvel.vst3")
            make_bundle(r / "Korvel" / "1.10.0" / "Korvel.vst3", "1.9.0")

        def missing_plist(r):
            make_bundle(r / "Pellin" / "1.2.0" / "Pellin.component", "1.2.0")
            (r / "Pellin" / "1.2.0" / "Pellin.component" / "Contents" / "Info.plist").unlink()

        def no_bundle(r):
            (r / "Darrow" / "1.0.0").mkdir(parents=True)
            (r / "Darrow" / "1.0.0" / "notes.txt").write_text("1.0.0\n- First\n")

        def app_under_its_key(r):
            make_bundle(r / "Ledra" / "1.4.0" / "Ledra.app", "1.4.0")

        def unknown_key(r):
            make_bundle(r / "Zorbel" / "1.0.0" / "Zorbel.component", "1.0.0")

        def notes_folder(r):
            (r / "Korvel" / "1.10.0" / "notes.txt").unlink()
            (r / "Korvel" / "1.10.0" / "notes.txt").mkdir()

        def notes_latin1(r):
            (r / "Halvern" / "1.5.0" / "notes.txt").write_bytes("1.5.0\n- Caf\u00e9\n".encode("latin-1"))

        def notes_bytes(data):
            return lambda r: (r / "DrumWisp" / "1.1.0" / "notes.txt").write_bytes(b"1.1.0\n- " + data + b" swing\n")

        def not_a_version(r):
            make_bundle(r / "Korvel" / "latest" / "Korvel.component", "latest")

        def same_version_twice(r):
            make_bundle(r / "Korvel" / "1.10" / "Korvel.component", "1.10")

        def script_without_notes(r):
            (r / "DrumWisp" / "1.2.0").mkdir()

        cases = [
            ("plist says 1.2 in 1.2.0", plist_version, "Pellin/1.2.0/Pellin.component/Contents/Info.plist"),
            ("VST3 of another version", vst3_version, "Korvel/1.10.0/Korvel.vst3/Contents/Info.plist"),
            ("bundle without Info.plist", missing_plist, "Pellin/1.2.0/Pellin.component/Contents/Info.plist"),
            ("version folder without a bundle", no_bundle, "Darrow/1.0.0"),
            ("app not named by its title", app_under_its_key, "Ledra/1.4.0/Ledra.app"),
            ("key not in the catalogue", unknown_key, "releases/Zorbel"),
            ("notes.txt is a folder", notes_folder, "Korvel/1.10.0/notes.txt"),
            ("notes in Latin-1", notes_latin1, "Halvern/1.5.0/notes.txt"),
            ("notes with a broken UTF-8 sequence", notes_bytes(b"\xc3("), "DrumWisp/1.1.0/notes.txt"),
            ("notes with an overlong slash", notes_bytes(b"\xc0\xaf"), "DrumWisp/1.1.0/notes.txt"),
            ("notes with a UTF-16 surrogate", notes_bytes(b"\xed\xa0\x80"), "DrumWisp/1.1.0/notes.txt"),
            ("notes with a NUL byte", notes_bytes(b"\x00\xff"), "DrumWisp/1.1.0/notes.txt"),
            ("folder that is not a version", not_a_version, "Korvel/latest"),
            ("1.10 beside 1.10.0", same_version_twice, "Korvel/1.10"),
            ("script version without notes", script_without_notes, "DrumWisp/1.2.0"),
        ]

        for name, spoil, fragment in cases:
            with self.subTest(name):
                case = self.root / name.replace(" ", "-")
                releases = make_releases(case / "releases")
                spoil(releases)
                out = case / "site"
                self.assert_refused(self.publish("build", releases, out), out, fragment)

    def test_a_list_key_or_validity_of_no_use_is_refused(self):
        releases = make_releases(self.root / "releases")
        rsa = self.root / "rsa.pem"
        subprocess.run(["openssl", "genpkey", "-algorithm", "rsa", "-pkeyopt", "rsa_keygen_bits:1024", "-out", rsa],
                       check=True, capture_output=True)
        cases = (
            ("a public key", ["--manifest-key", self.signing_key()[1]], "Ed25519 private key in PEM"),
            ("an RSA key", ["--manifest-key", rsa], "Ed25519 private key in PEM"),
            ("no such key", ["--manifest-key", self.root / "nowhere.pem"], "no such key"),
            ("no days", ["--valid-days", "0"], "--valid-days takes a whole number"),
            ("not a number", ["--valid-days", "7d"], "--valid-days takes a whole number"),
        )
        for name, extra, fragment in cases:
            with self.subTest(name):
                out = self.root / ("out-" + name.replace(" ", "-"))
                self.assert_refused(self.publish("build", releases, out, *extra), out, fragment)

    def test_an_existing_site_is_never_published_over(self):
        releases = make_releases(self.root / "releases")
        out = self.root / "site"
        out.mkdir()
        (out / "manifest.json").write_text('{"items": {}}')

        result = self.publish("build", releases, out)
        self.assertEqual(result.returncode, 1)
        self.assertIn(str(out), result.stderr)
        self.assertEqual(files_under(out), ["manifest.json"])
        self.assertEqual((out / "manifest.json").read_text(), '{"items": {}}')

        (out / "manifest.json").unlink()
        self.assertEqual(self.publish("build", releases, out).returncode, 0)
        self.assertTrue((out / "manifest.json").is_file())

    def test_no_site_when_a_tool_is_missing_or_fails_half_way(self):
        def tools(name, ditto=None, codesign=None):
            """A PATH folder with the tools given: a fake's body, True for the real one, None for none."""
            folder = self.root / name
            folder.mkdir()
            for tool, body in (("ditto", ditto), ("codesign", codesign)):
                if body is True:
                    (folder / tool).symlink_to(pathlib.Path(DITTO_DIR) / tool)
                elif body is not None:
                    (folder / tool).write_text(f"#!/bin/sh\n{body}\nexec \"{DITTO_DIR}/{tool}\" \"$@\"\n")
                    (folder / tool).chmod(0o755)
            return folder

        # Each fails on the VST3 only, so the failure comes after other bundles are done.
        failing_ditto = tools("failing-ditto", ditto='case "$4" in *.vst3) echo "disk full" >&2; exit 1 ;; esac',
                              codesign=True)
        failing_codesign = tools("failing-codesign", ditto=True,
                                 codesign='case "$4" in *.vst3) echo "read-only" >&2; exit 1 ;; esac')

        for name, folder, fragment in (
            ("ditto fails on the VST3", failing_ditto, "Korvel.vst3: ditto could not archive it: disk full"),
            ("signing fails on the VST3", failing_codesign, "Korvel.vst3: could not be signed with"),
            ("no ditto on PATH", tools("no-ditto", codesign=True), "no ditto on PATH"),
            ("no codesign on PATH", tools("no-codesign", ditto=True), "no codesign on PATH"),
        ):
            with self.subTest(name):
                releases = make_releases(self.root / name.replace(" ", "-") / "releases")
                out = releases.parent / "site"
                env = dict(self.env, PATH=f"{folder}{os.pathsep}{os.environ.get('PATH', '')}")
                self.assert_refused(self.publish("build", releases, out, env=env), out, fragment)


class CheckVerdicts(Fixture):
    def test_only_an_object_with_an_items_object_is_usable(self):
        cases = [
            ("malformed JSON", '{"items": {', 1),
            ("top-level array", '[{"items": {}}]', 1),
            ("items is an array", '{"items": []}', 1),
            ("no items", '{"hub": {"version": "1.8.0"}}', 1),
            ("empty file", "", 1),
            ("empty items", '{"items": {}}', 0),
            ("unknown key, sizes as text", '{"items": {"Zorbel": {"version": 2, "auSize": "12"}}}', 0),
        ]
        for name, body, expected in cases:
            with self.subTest(name):
                manifest = self.root / "manifest.json"
                manifest.write_text(body)
                code, report = self.check_json(manifest, "--base", "http://127.0.0.1:9")
                self.assertEqual(code, expected)
                self.assertEqual(report["manifestOk"], expected == 0)

        zorbel = report["items"]["Zorbel"]
        self.assertEqual((zorbel["version"], zorbel["auSize"], zorbel["catalogue"]), ("2", 12, False))

    def test_a_hash_that_is_no_hash_is_reported(self):
        digest = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08"
        manifest = self.root / "manifest.json"
        manifest.write_text(json.dumps({
            "items": {
                "Korvel": {"version": "1.4.2", "au": "a.zip", "auSha256": digest},
                "Halvern": {"version": "2.0.0", "au": "h.zip", "vst3Sha256": digest[:63]},
            },
            "hub": {"version": "1.8.0", "url": "h.zip", "sha256": 12},
        }))
        code, report = self.check_json(manifest, "--base", "http://127.0.0.1:9")
        self.assertEqual(code, 0)
        self.assertEqual(report["items"]["Korvel"]["auSha256"], digest.lower())
        self.assertFalse(report["items"]["Korvel"]["badHash"])
        self.assertTrue(report["items"]["Halvern"]["badHash"])
        self.assertTrue(report["hub"]["badHash"])

        text = self.publish("check", manifest, "--base", "http://127.0.0.1:9").stdout
        self.assertEqual(text.count("a checksum is not valid: the hub will not install this"), 2, text)
        halvern = text[text.index("Halvern:"):text.index("Korvel:")]
        self.assertIn("a checksum is not valid", halvern)

    def test_a_missing_manifest_or_bad_arguments_fail(self):
        missing = self.publish("check", self.root / "nowhere")
        self.assertEqual(missing.returncode, 1)
        self.assertIn("nowhere", missing.stderr)
        for args in ([], ["check"], ["check", "a", "--base"], ["build", "only-one"], ["publish", "a", "b"],
                     ["sign"], ["sign", "site"]):
            with self.subTest(args=args):
                self.assertEqual(self.publish(*args).returncode, 2)


def numbers(version):
    return tuple(int(n) for n in version.split("."))


class DemoData(Fixture):
    """The demo's releases publish cleanly and its home shows every state the hub knows."""

    def test_demo_releases_and_home_cover_every_state(self):
        releases, home, site = self.root / "releases", self.root / "demo-home", self.root / "site"
        for what, folder in (("releases", releases), ("home", home)):
            subprocess.run(["python3", DEMO_DATA, what, folder], check=True, env=self.env)
        self.assertEqual(self.publish("build", releases, site).returncode, 0)
        code, report = self.check_json(site, "--base", "http://127.0.0.1:9")
        self.assertEqual(code, 0)

        items = report["items"]
        self.assertEqual(
            set(items), {"Korvel", "Halvern", "Pellin", "Darrow", "Tressel", "Movane", "Ferrin", "Ledra", "DrumWisp"}
        )
        self.assertLessEqual(numbers(report["hub"]["version"]), numbers(HUB_VERSION))
        for key in items:
            with self.subTest(key):
                self.assertIn(len(os.listdir(releases / key)), (2, 3, 4))
                self.assertTrue(len(items[key]["notes"]) > 0)

        plugins = home / "Library" / "Audio" / "Plug-Ins" / "Components"
        states = {}
        for key in ("Korvel", "Halvern", "Pellin", "Darrow", "Tressel", "Movane", "Ferrin", "Gavrel", "Ledra"):
            bundle = home / "Applications" / "Orvo Ledra.app" if key == "Ledra" else plugins / f"{key}.component"
            installed = None
            if bundle.is_dir():
                installed = plistlib.loads((bundle / "Contents" / "Info.plist").read_bytes())["CFBundleShortVersionString"]
            remote = items.get(key, {}).get("version")
            if remote is None:
                states[key] = "not on the site"
            elif installed is None:
                states[key] = "not installed"
            else:
                states[key] = "update" if numbers(installed) < numbers(remote) else "up to date"
        self.assertEqual(
            set(states.values()), {"not on the site", "not installed", "update", "up to date"}, states
        )
        self.assertEqual(states["Gavrel"], "not on the site")


if __name__ == "__main__":
    unittest.main()
