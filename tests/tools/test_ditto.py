"""ditto, the Linux stand-in for the Mac tool: its three forms against real archives, unzip, and
archives built to escape the destination or to fill the disk."""

import os
import pathlib
import stat
import struct
import subprocess
import tempfile
import unittest
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
DITTO = os.environ.get("ORVO_DITTO", str(HERE.parents[1] / "platform" / "linux" / "bin" / "ditto"))


def ditto(*args):
    return subprocess.run([DITTO, *map(str, args)], capture_output=True, text=True)


def listing(root):
    """Every path under root with its type, mode, link target and contents."""
    found = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            what = None
            if stat.S_ISLNK(st.st_mode):
                what = os.readlink(path)
            elif stat.S_ISREG(st.st_mode):
                what = pathlib.Path(path).read_bytes()
            found[os.path.relpath(path, root)] = (stat.S_IFMT(st.st_mode), stat.S_IMODE(st.st_mode), what)
    return found


def make_fixture_bundle(parent):
    """A bundle with an executable, a private file, nested folders and two relative links."""
    bundle = parent / "Fixture.component"
    contents = bundle / "Contents"
    (contents / "MacOS").mkdir(parents=True)
    (contents / "Resources" / "presets" / "factory").mkdir(parents=True)
    (contents / "Info.plist").write_text("<plist/>\n")
    exe = contents / "MacOS" / "Fixture"
    exe.write_bytes(b"#!/bin/sh\necho fixture\n")
    exe.chmod(0o755)
    secret = contents / "Resources" / "licence.key"
    secret.write_text("k\n")
    secret.chmod(0o600)
    (contents / "Resources" / "presets" / "factory" / "Warm.preset").write_text("warm\n")
    os.symlink("presets/factory", contents / "Resources" / "Current")
    os.symlink("../Info.plist", contents / "Resources" / "Info.link")
    return bundle


def make_framework_bundle(parent):
    """A bundle carrying a framework laid out as the Mac lays them out: links that pass through
    the Versions/Current link to reach their files."""
    bundle = parent / "Framed.component"
    framework = bundle / "Contents" / "Frameworks" / "Engine.framework"
    version = framework / "Versions" / "A"
    (version / "Resources").mkdir(parents=True)
    (version / "Engine").write_bytes(b"\x7fELF engine\n")
    (version / "Resources" / "Info.plist").write_text("<plist/>\n")
    os.symlink("A", framework / "Versions" / "Current")
    os.symlink("Versions/Current/Engine", framework / "Engine")
    os.symlink("Versions/Current/Resources", framework / "Resources")
    os.symlink("Frameworks/Engine.framework/Resources/Info.plist", bundle / "Contents" / "Engine.plist")
    return bundle


def add_link(archive, name, target):
    info = zipfile.ZipInfo(name)
    info.create_system = 3
    info.external_attr = (stat.S_IFLNK | 0o777) << 16
    archive.writestr(info, target)


def add_file(archive, name, data=b"x\n"):
    info = zipfile.ZipInfo(name)
    info.create_system = 3
    info.external_attr = (stat.S_IFREG | 0o644) << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    archive.writestr(info, data)


def add_zeros(archive, name, size):
    info = zipfile.ZipInfo(name)
    info.compress_type = zipfile.ZIP_DEFLATED
    block = bytes(1 << 20)
    with archive.open(info, "w", force_zip64=True) as out:
        for _ in range(size // len(block)):
            out.write(block)


def patch_central_record(path, index, field_offset, value):
    """Overwrites a 32-bit field of the index-th central directory record."""
    data = bytearray(path.read_bytes())
    at = -1
    for _ in range(index + 1):
        at = data.index(b"PK\x01\x02", at + 1)
    data[at + field_offset : at + field_offset + 4] = struct.pack("<I", value)
    path.write_bytes(bytes(data))


def claim_three_gigabytes(path):
    patch_central_record(path, 0, 24, 3_000_000_000)


def break_second_checksum(path):
    patch_central_record(path, 1, 16, 0xDEADBEEF)


class Fixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        # Nothing here should read the home folder; if something does, it is not the real one.
        self.saved_home = os.environ.get("HOME")
        os.environ["HOME"] = str(self.root / "home")

    def tearDown(self):
        os.environ["HOME"] = self.saved_home or ""
        self.tmp.cleanup()


class RoundTrip(Fixture):
    def test_archive_holds_the_folder_at_the_top_and_unpacks_as_it_was(self):
        bundle = make_fixture_bundle(self.root / "src")
        archive = self.root / "Fixture.component.zip"
        self.assertEqual(ditto("-c", "-k", "--keepParent", bundle, archive).returncode, 0)

        names = subprocess.run(["unzip", "-Z1", archive], capture_output=True, text=True, check=True).stdout.split()
        self.assertEqual(names[0], "Fixture.component/")
        self.assertTrue(all(n.startswith("Fixture.component/") for n in names), names)
        self.assertEqual(names, sorted(names))
        self.assertIn("Fixture.component/Contents/Resources/presets/factory/Warm.preset", names)

        expected = listing(bundle)
        for tool, command in (
            ("ditto", [DITTO, "-x", "-k", archive, self.root / "by-ditto"]),
            ("unzip", ["unzip", "-q", archive, "-d", self.root / "by-unzip"]),
        ):
            with self.subTest(tool):
                subprocess.run(command, check=True)
                self.assertEqual(listing(self.root / f"by-{tool}" / "Fixture.component"), expected)

    def test_links_that_pass_through_the_bundles_own_links_unpack(self):
        bundle = make_framework_bundle(self.root / "src")
        archive = self.root / "Framed.component.zip"
        self.assertEqual(ditto("-c", "-k", "--keepParent", bundle, archive).returncode, 0)

        result = ditto("-x", "-k", archive, self.root / "out")
        self.assertEqual(result.returncode, 0, result.stderr)
        unpacked = self.root / "out" / "Framed.component"
        self.assertEqual(listing(unpacked), listing(bundle))
        self.assertEqual((unpacked / "Contents" / "Engine.plist").read_text(), "<plist/>\n")

    def test_same_folder_gives_the_same_archive_bytes(self):
        bundle = make_fixture_bundle(self.root / "src")
        first, second = self.root / "first.zip", self.root / "second.zip"
        ditto("-c", "-k", "--keepParent", bundle, first)
        for path in listing(bundle):
            os.utime(bundle / path, (1_700_000_000, 1_700_000_000), follow_symlinks=False)
        ditto("-c", "-k", "--keepParent", bundle, second)
        self.assertEqual(first.read_bytes(), second.read_bytes())

    def test_copy_keeps_modes_and_copies_links_as_links(self):
        bundle = make_fixture_bundle(self.root / "src")
        outside = self.root / "outside.txt"
        outside.write_text("not part of the bundle\n")
        os.symlink(outside, bundle / "Contents" / "Resources" / "elsewhere")

        dest = self.root / "Applications" / "Copied.component"
        self.assertEqual(ditto(bundle, dest).returncode, 0)
        self.assertEqual(listing(dest), listing(bundle))
        self.assertTrue(os.path.islink(dest / "Contents" / "Resources" / "elsewhere"))

    def test_copy_of_a_missing_source_fails_and_writes_nothing(self):
        result = ditto(self.root / "missing.component", self.root / "dest.component")
        self.assertNotEqual(result.returncode, 0)
        self.assertTrue(result.stderr)
        self.assertFalse((self.root / "dest.component").exists())

    def test_other_forms_print_usage(self):
        for args in ([], ["-x", "a.zip"], ["-c", "-k", "src", "a.zip"], ["-x", "-k", "a", "b", "c"], ["-v", "a", "b"]):
            with self.subTest(args=args):
                result = ditto(*args)
                self.assertEqual(result.returncode, 2)
                self.assertIn("usage", result.stderr)


class Refusals(Fixture):
    """Each archive must be refused with nothing written, inside the destination or beside it."""

    def cases(self):
        root = self.root

        def climbing(a):
            add_file(a, "Fixture.component/Contents/Info.plist")
            add_file(a, "../evil.txt")

        def climbing_after_normalising(a):
            add_file(a, "Fixture.component/../../evil.txt")

        def absolute(a):
            add_file(a, str(root / "abs-evil.txt"))

        def link_outside_then_file_through_it(a):
            add_link(a, "Fixture.component/out", "../../outside")
            add_file(a, "Fixture.component/out/evil.txt")

        def link_to_absolute_path(a):
            add_link(a, "Fixture.component/out", str(root / "outside"))

        def link_through_a_link(a):
            # "up" stays inside, but "up/.." then climbs from the destination itself.
            add_link(a, "Fixture.component/up", "..")
            add_link(a, "Fixture.component/x", "up/..")

        def climbing_through_a_folder_link(a):
            # "Current" stays inside; the walk on from where it points climbs out.
            add_link(a, "Fixture.component/Versions/Current", "A")
            add_file(a, "Fixture.component/Versions/A/x")
            add_link(a, "Fixture.component/out", "Versions/Current/../../../..")

        def links_in_a_circle(a):
            add_link(a, "Fixture.component/a", "b/x")
            add_link(a, "Fixture.component/b", "a")

        def file_through_link_that_stays_inside(a):
            add_link(a, "Fixture.component/res", ".")
            add_file(a, "Fixture.component/res/evil.txt")

        def two_files(a):
            add_file(a, "Fixture.component/a.txt")
            add_file(a, "Fixture.component/b.txt")

        def zeros_expanding_a_thousandfold(a):
            add_zeros(a, "Fixture.component/zeros", 64 << 20)

        return [
            ("climbing entry", climbing, None),
            ("climbing after normalising", climbing_after_normalising, None),
            ("absolute path", absolute, None),
            ("link outside, then a file through it", link_outside_then_file_through_it, None),
            ("link to an absolute path", link_to_absolute_path, None),
            ("link whose target climbs through another link", link_through_a_link, None),
            ("link that climbs on from a folder link", climbing_through_a_folder_link, None),
            ("links in a circle", links_in_a_circle, None),
            ("file through a link inside", file_through_link_that_stays_inside, None),
            ("zip bomb of zeros", zeros_expanding_a_thousandfold, None),
            # A few KB whose directory claims 3 GB.
            ("zip bomb with a lying size", lambda a: add_zeros(a, "zeros", 1 << 20), claim_three_gigabytes),
            # The second file fails its checksum after the first was written: both must go.
            ("damaged second entry", two_files, break_second_checksum),
        ]

    def test_refused_archives_leave_everything_as_it_was(self):
        (self.root / "outside").mkdir()
        (self.root / "outside" / "keep.txt").write_text("keep\n")

        for name, build, damage in self.cases():
            for dest_exists in (False, True):
                with self.subTest(name, dest_exists=dest_exists):
                    archive = self.root / "case.zip"
                    with zipfile.ZipFile(archive, "w") as a:
                        build(a)
                    if damage:
                        damage(archive)

                    dest = self.root / "dest"
                    if dest_exists:
                        dest.mkdir()
                        (dest / "already.txt").write_text("here before\n")
                    before = listing(self.root)

                    result = ditto("-x", "-k", archive, dest)

                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn("ditto:", result.stderr)
                    self.assertEqual(listing(self.root), before)
                    self.assertEqual(dest.exists(), dest_exists)
                    if dest_exists:
                        (dest / "already.txt").unlink()
                        dest.rmdir()
                    archive.unlink()


if __name__ == "__main__":
    unittest.main()
