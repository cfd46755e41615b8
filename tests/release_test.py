"""The release as its users meet it: the Debian package unpacked and its
programs and manual pages used as packaged, checked by lintian, and under
CI installed with apt-get, run and removed again; the Windows zip unpacked
and its programs run under Wine; SHA256SUMS over all three files.

Usage: release_test.py RELEASE_FOLDER VERSION
RELEASE_FOLDER is what cmake --workflow --preset release made
(build-release/release). Installing the package needs root and CI=true:
elsewhere that part is skipped, with the marker CTest reads as skipped.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

MARKER = "SKIPPED, NOT AVAILABLE HERE:"
PATIENCE = 300
FOLDER, VERSION = sys.argv[1:3] if len(sys.argv) >= 3 else ("", "")
IN_CI = os.environ.get("CI") == "true"
WINE64, WINE32 = "/usr/lib/wine/wine64", "/usr/lib/wine/wine"
WINESERVER = "/usr/lib/wine/wineserver64"


def run(command, words=b"", **options):
    return subprocess.run(command, input=words, capture_output=True, timeout=PATIENCE, **options)


def architecture():
    return run(["dpkg", "--print-architecture"]).stdout.decode().strip()


PACKAGE = os.path.join(FOLDER, f"cardgame_{VERSION}_{architecture()}.deb")
ZIP = os.path.join(FOLDER, f"cardgame-{VERSION}-windows.zip")
PAGE = os.path.join(FOLDER, "cardgame.html")


class ReleaseTestCase(unittest.TestCase):
    def skip_or_fail(self, reason):
        """A tool this test needs is missing: in CI, where every tool must be
        there, that fails the test."""
        if IN_CI:
            self.fail(reason)
        print(f"{MARKER} {reason}")
        self.skipTest(reason)

    def folder(self):
        folder = tempfile.mkdtemp(prefix="cardgame_", dir=os.environ.get("TEST_TMPDIR") or None)
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def assert_checked(self, reader, trace, *launcher):
        checked = run([*launcher, reader, "check"], trace)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        return checked.stdout


class FolderTest(ReleaseTestCase):
    def test_holds_the_three_files_and_their_checksums(self):
        self.assertEqual(sorted(os.listdir(FOLDER)),
                         sorted([os.path.basename(PACKAGE), os.path.basename(ZIP), "cardgame.html",
                                 "SHA256SUMS"]))
        checked = run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=FOLDER)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(len(checked.stdout.splitlines()), 3)


class PackageTest(ReleaseTestCase):
    FILES = ["./usr/games/cardgame", "./usr/bin/cardgame-trace",
             "./usr/share/man/man6/cardgame.6.gz", "./usr/share/man/man1/cardgame-trace.1.gz",
             "./usr/share/man/ko/man6/cardgame.6.gz", "./usr/share/man/ko/man1/cardgame-trace.1.gz",
             "./usr/share/locale/ko/LC_MESSAGES/cardgame.mo",
             "./usr/share/cardgame/cardgame.html", "./usr/share/doc/cardgame/copyright",
             "./usr/share/doc/cardgame/changelog.gz"]

    def files(self):
        listing = run(["dpkg-deb", "--contents", PACKAGE]).stdout.decode().splitlines()
        return [line.split()[-1] for line in listing if not line.startswith("d")]

    def test_holds_the_programs_their_manual_pages_the_page_and_debians_files(self):
        self.assertEqual(sorted(self.files()), sorted(self.FILES))
        depends = run(["dpkg-deb", "--field", PACKAGE, "Depends"]).stdout.decode()
        self.assertRegex(depends, r"\blibc6 \(>= [0-9.]+\)", "dependencies computed")

    def test_plays_checks_and_draws_as_unpacked(self):
        root = self.folder()
        self.assertEqual(run(["dpkg-deb", "--extract", PACKAGE, root]).returncode, 0)
        game = os.path.join(root, "usr/games/cardgame")
        reader = os.path.join(root, "usr/bin/cardgame-trace")
        played = run([game, "--seed", "5"], b"1 6\n")
        self.assertEqual(played.returncode, 0, played.stderr)
        self.assertRegex(self.assert_checked(reader, played.stdout), rb"^consistent: 257 lines")
        drawn = run([reader, "dot"], played.stdout)
        self.assertEqual(drawn.returncode, 0)
        self.assertTrue(drawn.stdout.startswith(b"digraph"), drawn.stdout[:40])
        with open(os.path.join(root, "usr/share/cardgame/cardgame.html"), "rb") as packaged, \
                open(PAGE, "rb") as alone:
            self.assertEqual(packaged.read(), alone.read())
        for page, heading in (("man6/cardgame.6.gz", "EXIT STATUS"),
                              ("man1/cardgame-trace.1.gz", "EXIT STATUS"),
                              ("ko/man6/cardgame.6.gz", "종료 상태"),
                              ("ko/man1/cardgame-trace.1.gz", "종료 상태")):
            shown = run(["man", "--warnings", "-l", os.path.join(root, "usr/share/man", page)],
                        env=dict(os.environ, MANWIDTH="80", LANG="C.UTF-8"))
            self.assertEqual(shown.returncode, 0, shown.stderr)
            self.assertEqual(shown.stderr, b"")
            self.assertIn(heading.encode(), shown.stdout)
        # The programs find the Korean catalog under the prefix they stand in.
        korean = {**os.environ, "LANGUAGE": "ko", "LANG": "C.UTF-8"}
        for program in (game, reader):
            helped = run([program, "--help"], env=korean)
            self.assertTrue(helped.stdout.startswith("사용법: ".encode()), helped.stdout[:80])

    def test_lintian_finds_no_error(self):
        if not shutil.which("lintian"):
            self.skip_or_fail("lintian is not installed (apt-get install lintian)")
        checked = run(["lintian", "--fail-on", "error", PACKAGE])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertNotIn(b"E: ", checked.stdout)

    def test_installs_runs_and_goes_without_a_trace(self):
        if not IN_CI or os.geteuid() != 0:
            self.skip_or_fail("installing the package needs root and CI=true")
        already = run(["dpkg-query", "-W", "-f=${Status}", "cardgame"]).stdout
        self.assertNotIn(b"install ok installed", already, "cardgame is installed already")
        installed = run(["apt-get", "install", "-y", "-q", os.path.abspath(PACKAGE)])
        self.addCleanup(run, ["apt-get", "remove", "-y", "-q", "cardgame"])
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        version = run(["/usr/games/cardgame", "--version"])
        self.assertEqual(version.stdout.decode(), f"cardgame {VERSION}\n")
        # The package's own pages, whatever else is installed: a page in
        # /usr/local from `cmake --install` comes first for `man cardgame`.
        listed = run(["dpkg", "-L", "cardgame"]).stdout.decode().splitlines()
        pages = sorted(path for path in listed if path.startswith("/usr/share/man/")
                       and path.endswith(".gz"))
        self.assertEqual(pages, ["/usr/share/man/ko/man1/cardgame-trace.1.gz",
                                 "/usr/share/man/ko/man6/cardgame.6.gz",
                                 "/usr/share/man/man1/cardgame-trace.1.gz",
                                 "/usr/share/man/man6/cardgame.6.gz"])
        for page in pages:
            shown = run(["man", "--warnings", "-l", page],
                        env={**os.environ, "MANWIDTH": "80", "LANG": "C.UTF-8"})
            self.assertIn(b"EXIT STATUS" if "/ko/" not in page else "종료 상태".encode(),
                          shown.stdout, page)
        korean = run(["/usr/games/cardgame", "--help"],
                     env={**os.environ, "LANGUAGE": "ko", "LANG": "C.UTF-8"})
        self.assertTrue(korean.stdout.startswith("사용법: ".encode()), korean.stdout[:80])
        removed = run(["apt-get", "remove", "-y", "-q", "cardgame"])
        self.assertEqual(removed.returncode, 0, removed.stdout + removed.stderr)
        self.assertEqual([path for path in self.files() if os.path.lexists(path[1:])], [])
        self.assertFalse(os.path.lexists("/usr/share/doc/cardgame"))


class WindowsZipTest(ReleaseTestCase):
    NAMES = ["README.txt", "cardgame.html", "x64/cardgame.exe", "x64/cardgame-trace.exe",
             "x86/cardgame.exe", "x86/cardgame-trace.exe"]

    def test_holds_both_programs_for_both_windows_a_readme_and_the_page(self):
        with zipfile.ZipFile(ZIP) as archive:
            names = sorted(name for name in archive.namelist() if not name.endswith("/"))
            self.assertEqual(names, sorted(self.NAMES))
            readme = archive.read("README.txt")
            self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"), "README.txt ends lines in CRLF")
            self.assertIn(b"code page 949", readme)
            with open(PAGE, "rb") as alone:
                self.assertEqual(archive.read("cardgame.html"), alone.read())

    def play_under_wine(self, wine, folder):
        root = self.folder()
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(root)
        environment = dict(os.environ, WINEPREFIX=os.path.join(self.folder(), "wine"),
                           WINEDEBUG="-all")
        self.addCleanup(run, [WINESERVER, "--kill"], env=environment)
        played = run([wine, os.path.join(root, folder, "cardgame.exe"), "--seed", "5"], b"1 6\n",
                     env=environment)
        self.assertEqual(played.returncode, 0, played.stderr)
        self.assertIn(b"\r\n", played.stdout)
        # Checked by the Linux reader of the package, and by the zip's own.
        root_of_package = self.folder()
        run(["dpkg-deb", "--extract", PACKAGE, root_of_package])
        self.assert_checked(os.path.join(root_of_package, "usr/bin/cardgame-trace"), played.stdout)
        self.assert_checked(os.path.join(root, folder, "cardgame-trace.exe"), played.stdout, wine)

    def test_the_64_bit_programs_play_and_check_under_wine(self):
        if not os.path.exists(WINE64):
            self.skip_or_fail("Wine is not installed (apt-get install wine64)")
        self.play_under_wine(WINE64, "x64")

    def test_the_32_bit_programs_play_and_check_under_wine(self):
        if not os.path.exists(WINE32):
            self.skip_or_fail("Wine's 32-bit side is not installed (wine32:i386)")
        try:
            started = run([WINE32, "--version"]).returncode == 0
        except OSError:
            started = False
        if not started:
            reason = "this kernel cannot start Wine's 32-bit side: it runs no 32-bit programs"
            print(f"{MARKER} {reason}")
            self.skipTest(reason)
        self.play_under_wine(WINE32, "x86")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
