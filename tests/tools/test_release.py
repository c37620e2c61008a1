"""make release: the dry run's commands, the refusals, and check-bundle.py --release against
stand-ins for lipo, codesign and xcrun that answer as a good or a faulty release would; and what
make demo and the package check ask of a Mac, run here with a uname that says Darwin."""

import os
import pathlib
import plistlib
import shlex
import shutil
import stat
import subprocess
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
RELEASE = ROOT / "tools" / "release.sh"
CHECK = ROOT / "tools" / "check-bundle.py"

IDENTITY = "Developer ID Application: Velquor Ltd (ABCDE12345)"
SETTINGS = {
    "ORVO_SIGNING_PUBLIC_KEY": "/keys/hub releases.pem",
    "ORVO_MANIFEST_PUBLIC_KEY": "/keys/manifest.pem",
    "ORVO_SIGNING_TEAM_ID": "ABCDE12345",
    "ORVO_SIGNING_IDENTITY": IDENTITY,
    "ORVO_NOTARY_PROFILE": "velquor-notary",
}


def release(*args, **settings):
    env = {k: v for k, v in os.environ.items() if k not in SETTINGS}
    env.update(settings)
    return subprocess.run([str(RELEASE), *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


class DryRun(unittest.TestCase):
    def commands(self):
        done = release("--dry-run", **SETTINGS)
        self.assertEqual(done.returncode, 0, done.stderr)
        # Each line must read back as the words it was made of, spaces and parentheses included.
        return [shlex.split(line) for line in done.stdout.splitlines()]

    def test_builds_universal_with_the_makers_keys_and_team(self):
        configure = next(c for c in self.commands() if c[:2] == ["cmake", "-S"])
        for setting in ("-DCMAKE_OSX_ARCHITECTURES=arm64;x86_64",
                        "-DORVO_SIGNING_PUBLIC_KEY=/keys/hub releases.pem",
                        "-DORVO_MANIFEST_PUBLIC_KEY=/keys/manifest.pem",
                        "-DORVO_SIGNING_TEAM_ID=ABCDE12345",
                        "-DORVO_SIGNING_IDENTITY=" + IDENTITY):
            self.assertIn(setting, configure)

    def test_signs_inside_out_then_notarizes_staples_and_checks(self):
        commands = self.commands()
        signs = [c for c in commands if c[0] == "codesign" and "--sign" in c]
        self.assertEqual([c[-1] for c in signs], [
            "build-release/Orvo Hub.app/Contents/Helpers/orvo-exchange",
            "build-release/Orvo Hub.app/Contents/Helpers/orvo-version-check",
            "build-release/Orvo Hub.app",
        ])
        for c in signs:
            self.assertEqual(c[c.index("--sign") + 1], IDENTITY)
            self.assertIn("--timestamp", c)
            self.assertEqual(c[c.index("--options") + 1], "runtime")
        # The entitlements go on the hub alone, and name Apple events.
        self.assertNotIn("--entitlements", signs[0] + signs[1])
        entitlements = ROOT / signs[2][signs[2].index("--entitlements") + 1]
        with open(entitlements, "rb") as f:
            self.assertIs(plistlib.load(f).get("com.apple.security.automation.apple-events"), True)

        order = [" ".join(c[:3]) for c in commands]
        def at(prefix):
            return next(i for i, line in enumerate(order) if line.startswith(prefix))
        submit = commands[at("xcrun notarytool submit")]
        self.assertIn("--wait", submit)
        self.assertEqual(submit[submit.index("--keychain-profile") + 1], "velquor-notary")
        self.assertLess(at("cmake --build"), at("codesign --force"))
        self.assertLess(at("codesign --verify"), at("ditto -c -k"))
        self.assertLess(at("ditto -c -k"), at("xcrun notarytool submit"))
        self.assertLess(at("xcrun notarytool submit"), at("xcrun stapler staple"))
        self.assertEqual(commands[-1][-1], "--release")
        self.assertLess(at("xcrun stapler staple"), len(commands) - 1)

    def test_refuses_at_once_naming_what_is_missing(self):
        for missing in SETTINGS:
            with self.subTest(missing=missing):
                settings = dict(SETTINGS)
                del settings[missing]
                done = release("--dry-run", **settings)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                self.assertIn(missing, done.stderr)
                self.assertEqual([name for name in SETTINGS if name in done.stderr], [missing])

    @unittest.skipIf(os.uname().sysname == "Darwin", "a Mac runs the real release")
    def test_a_real_run_needs_a_mac(self):
        done = release(**SETTINGS)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, "")
        self.assertIn("DRY_RUN=1", done.stderr)


LIPO = """#!/bin/sh
[ "$1" = -archs ] || exit 2
case "$2" in *"$ORVO_FAKE_THIN"*) echo x86_64 ;; *) echo x86_64 arm64 ;; esac
"""
CODESIGN = """#!/bin/sh
[ "$1" = --verify ] && exit 0
path=$3
case "$path" in *"$ORVO_FAKE_UNSIGNED"*) echo "$path: code object is not signed at all"; exit 1 ;; esac
flags="0x10000(runtime)"
case "$path" in *"$ORVO_FAKE_NO_RUNTIME"*) flags="0x0(none)" ;; esac
echo "Executable=$path"
echo "CodeDirectory v=20500 size=1234 flags=$flags hashes=30+7 location=embedded"
case "$path" in
    *"$ORVO_FAKE_NO_TIMESTAMP"*) echo "Signed Time=2 Jan 2027 at 12:00:00" ;;
    *) echo "Timestamp=2 Jan 2027 at 12:00:00" ;;
esac
echo "TeamIdentifier=ABCDE12345"
"""
XCRUN = """#!/bin/sh
[ "$1 $2" = "stapler validate" ] || exit 2
[ -f "$3/Contents/CodeResources" ] || { echo "$3 does not have a ticket stapled to it."; exit 65; }
echo "The validate action worked!"
"""


class ReleaseCheck(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="orvo-release-check"))
        self.addCleanup(shutil.rmtree, self.work)
        self.bin = self.work / "bin"
        self.bin.mkdir()
        for name, text in (("lipo", LIPO), ("codesign", CODESIGN), ("xcrun", XCRUN)):
            tool = self.bin / name
            tool.write_text(text)
            tool.chmod(tool.stat().st_mode | stat.S_IXUSR)

    def bundle(self, helpers=True, stapled=True, resources_bin=False):
        bundle = self.work / "Orvo Hub.app"
        shutil.rmtree(bundle, ignore_errors=True)
        contents = bundle / "Contents"
        executables = [contents / "MacOS" / "Orvo Hub"]
        if helpers:
            executables += [contents / "Helpers" / "orvo-exchange", contents / "Helpers" / "orvo-version-check"]
        if resources_bin:
            executables.append(contents / "Resources" / "bin" / "orvo-exchange")
        for path in executables:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("#!/bin/sh\n")
            path.chmod(0o755)
        (contents / "Resources").mkdir(exist_ok=True)
        (contents / "Resources" / "OrvoHub.icns").write_bytes(b"icns\0\0\0\x08")
        if stapled:
            (contents / "CodeResources").write_text("ticket")
        with open(contents / "Info.plist", "wb") as f:
            plistlib.dump({"CFBundleExecutable": "Orvo Hub", "CFBundleIdentifier": "com.velquor.orvohub",
                           "CFBundleShortVersionString": "1.7.0", "CFBundleVersion": "1.7.0",
                           "CFBundlePackageType": "APPL", "LSMinimumSystemVersion": "10.13",
                           "NSAppleEventsUsageDescription": "quit", "CFBundleIconFile": "OrvoHub.icns"}, f)
        return bundle

    def check(self, bundle, **fault):
        env = dict(os.environ, PATH=str(self.bin) + os.pathsep + os.environ["PATH"],
                   ORVO_FAKE_THIN="@none@", ORVO_FAKE_UNSIGNED="@none@", ORVO_FAKE_NO_RUNTIME="@none@",
                   ORVO_FAKE_NO_TIMESTAMP="@none@")
        env.update(fault)
        return subprocess.run(["python3", str(CHECK), str(bundle), "1.7.0", "com.velquor.orvohub", "--release"],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_a_good_release_passes(self):
        done = self.check(self.bundle())
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_each_fault_is_named(self):
        cases = [
            ("a thin helper", {}, {"ORVO_FAKE_THIN": "orvo-exchange"},
             "Contents/Helpers/orvo-exchange is not built for arm64"),
            ("no hardened runtime", {}, {"ORVO_FAKE_NO_RUNTIME": "MacOS/Orvo Hub"},
             "Contents/MacOS/Orvo Hub is not signed with the hardened runtime"),
            ("no secure timestamp", {}, {"ORVO_FAKE_NO_TIMESTAMP": "orvo-version-check"},
             "Contents/Helpers/orvo-version-check has no secure timestamp"),
            ("an unsigned helper", {}, {"ORVO_FAKE_UNSIGNED": "orvo-exchange"},
             "Contents/Helpers/orvo-exchange carries no signature"),
            ("no ticket", {"stapled": False}, {}, "no notarization ticket is stapled"),
            ("the helpers where the Linux bundle keeps its tools", {"helpers": False, "resources_bin": True}, {},
             "Contents/Helpers/orvo-exchange is missing"),
            ("helpers left among the resources", {"resources_bin": True}, {},
             "Contents/Resources/bin holds executables"),
        ]
        for name, layout, fault, says in cases:
            with self.subTest(name):
                done = self.check(self.bundle(**layout), **fault)
                self.assertEqual(done.returncode, 1)
                self.assertIn(says, done.stderr)


class OnAMac(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="orvo-on-a-mac"))
        self.addCleanup(shutil.rmtree, self.work)
        self.bin = self.work / "bin"
        self.bin.mkdir()
        for name, text in (("uname", "#!/bin/sh\necho Darwin\n"), ("xcode-select", "#!/bin/sh\necho /Library\n"),
                           ("brew", "#!/bin/sh\nexit 1\n")):
            tool = self.bin / name
            tool.write_text(text)
            tool.chmod(0o755)

    def run_tool(self, command, **env):
        full = {k: v for k, v in os.environ.items() if not k.startswith("ORVO_")}
        full.update(env, PATH=str(self.bin) + os.pathsep + os.environ["PATH"])
        return subprocess.run(command, cwd=ROOT, env=full, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_the_demo_stops_at_once_without_an_identity_and_a_team(self):
        demo = [str(ROOT / "tools" / "demo.sh"), "--check-settings"]
        identity = {"ORVO_SIGNING_IDENTITY": "Apple Development: Korvel Ash (K7Q2M9X4PL)"}
        team = {"ORVO_SIGNING_TEAM_ID": "ABCDE12345"}
        for name, env, missing in (("neither", {}, ["ORVO_SIGNING_IDENTITY", "ORVO_SIGNING_TEAM_ID"]),
                                   ("no team", identity, ["ORVO_SIGNING_TEAM_ID"]),
                                   ("no identity", team, ["ORVO_SIGNING_IDENTITY"])):
            with self.subTest(name):
                done = self.run_tool(demo, **env)
                self.assertEqual(done.returncode, 2)
                self.assertIn("set " + " ".join(missing) + ".", done.stderr)
        self.assertEqual(self.run_tool(demo, **identity, **team).returncode, 0)

    def test_the_package_check_names_googletest_and_benchmark(self):
        prefix = self.work / "prefix"
        (prefix / "include" / "nlohmann").mkdir(parents=True)
        check = [str(ROOT / "tools" / "ensure-packages.sh")]
        packages = {"GoogleTest": ("GTest", "GTestConfig.cmake"), "Google Benchmark": ("benchmark", "benchmarkConfig.cmake")}
        for installed, absent in (([], ["GoogleTest", "Google Benchmark"]), (["GoogleTest"], ["Google Benchmark"]),
                                  (["GoogleTest", "Google Benchmark"], [])):
            with self.subTest(installed=installed):
                for name, (folder, config) in packages.items():
                    path = prefix / "lib" / "cmake" / folder / config
                    path.parent.mkdir(parents=True, exist_ok=True)
                    if name in installed:
                        path.write_text("")
                    elif path.exists():
                        path.unlink()
                done = self.run_tool(check, CMAKE_PREFIX_PATH=str(prefix))
                for name in packages:
                    self.assertEqual(name in done.stderr, name in absent, done.stderr)


if __name__ == "__main__":
    unittest.main()
