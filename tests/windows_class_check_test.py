"""The 64-bit Windows cardgame-trace.exe under Wine, checking a class as a
teacher on Windows types it: a wildcard it expands itself, as cmd leaves it
to the program, a folder named as one, and a Korean file name that the
console's code page cannot hold, opened by its wide-character name.

Usage: windows_class_check_test.py GAME WINE WINESERVER TRACE_EXE [TEST...]
"""
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GAME, WINE, WINESERVER, TRACE_EXE = sys.argv[1:5]
MARKER = "SKIPPED, NOT AVAILABLE HERE:"
IN_CI = os.environ.get("CI") == "true"
PATIENCE = 300
# 김민지, a student's name, which code page 1252 (Wine's for an English
# locale) has no letters for.
KOREAN_NAME = "김민지.txt"


class WindowsClassTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.missing = ""
        if not WINE or not os.path.exists(WINE):
            cls.missing = "Wine is not installed (apt-get install wine64)"
        elif not os.path.exists(TRACE_EXE):
            cls.missing = (f"there is no {TRACE_EXE}: build it first with "
                           "cmake --workflow --preset windows-x86_64")
        if cls.missing:
            return
        cls.folder = tempfile.mkdtemp(prefix="windows-class-",
                                      dir=os.environ.get("TEST_TMPDIR") or None)
        cls.environment = dict(os.environ, WINEPREFIX=os.path.join(cls.folder, "wine"),
                               WINEDEBUG="-all", LC_ALL="C.UTF-8", LANGUAGE="")
        # Both done even when what follows fails, as tearDownClass would not
        # be: Wine's server first, then its folder.
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.addClassCleanup(subprocess.run, [WINESERVER, "--kill"], env=cls.environment,
                            capture_output=True, timeout=PATIENCE, check=False)
        runs = os.path.join(cls.folder, "runs")
        os.makedirs(os.path.join(runs, "folder"))
        played = subprocess.run([GAME, "--seed", "42"], input=b"1 6\n", capture_output=True,
                                timeout=PATIENCE, check=False).stdout
        for name, content in [("ana.txt", played), (KOREAN_NAME, played),
                              ("broken.txt", played.replace(b"card push to stack success\n", b"")),
                              ("notes.md", b"not a run\n")]:
            with open(os.path.join(runs, name), "wb") as file:
                file.write(content)
        boot = subprocess.run([WINE, "wineboot", "--init"], env=cls.environment,
                              capture_output=True, timeout=PATIENCE, check=False)
        cls.boot_failure = "" if boot.returncode == 0 else boot.stderr.decode(errors="replace")

    def setUp(self):
        if self.missing:
            if IN_CI:
                self.fail(self.missing)
            print(f"{MARKER} {self.missing}")
            self.skipTest(self.missing)
        self.assertEqual(self.boot_failure, "")

    def check(self, *arguments):
        return subprocess.run([WINE, TRACE_EXE, "check", *arguments], env=self.environment,
                              cwd=self.folder, capture_output=True, timeout=PATIENCE,
                              check=False)

    def test_a_wildcard_is_expanded_to_the_files_it_matches_in_order(self):
        result = self.check("--seed", "42", "--format", "csv", "runs\\*.txt")
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8"))))
        # Shown with the backslash doubled, as every name's is.
        self.assertEqual([(row["file"], row["verdict"]) for row in rows], [
            ("runs\\\\ana.txt", "consistent"),
            ("runs\\\\broken.txt", "broken"),
            ("runs\\\\" + KOREAN_NAME, "consistent"),
        ])
        self.assertEqual(result.returncode, 1, result.stderr)

    def test_a_wildcard_that_matches_nothing_stays_as_it_was_typed(self):
        result = self.check("--format", "csv", "runs\\*.csv")
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8"))))
        self.assertEqual([(row["file"], row["verdict"]) for row in rows],
                         [("runs\\\\*.csv", "unreadable")])

    def test_a_korean_name_opens_whatever_the_code_page(self):
        result = self.check("runs\\" + KOREAN_NAME)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith(b"consistent: 257 lines"), result.stdout)

    def test_a_console_shows_a_korean_name_as_it_shows_the_words(self):
        # A console, not a file or a pipe: Wine's, on a terminal of its own.
        script = shutil.which("script")
        if script is None:
            reason = "script (util-linux), which gives the program a terminal, is not installed"
            if IN_CI:
                self.fail(reason)
            print(f"{MARKER} {reason}")
            self.skipTest(reason)
        shutil.copy(TRACE_EXE, os.path.join(self.folder, "trace.exe"))
        names = f"runs\\ana.txt runs\\{KOREAN_NAME}"
        shown = {}
        for code_page in (949, 437):
            run = subprocess.run(
                [script, "--quiet", "--return", "--command",
                 f"{WINE} cmd /c 'chcp {code_page} >nul & trace.exe check {names}'", "/dev/null"],
                env=dict(self.environment, LANGUAGE="ko", SHELL="/bin/sh"), cwd=self.folder,
                capture_output=True, stdin=subprocess.DEVNULL, timeout=PATIENCE, check=False)
            # Wine's console writes to its terminal in UTF-8.
            shown[code_page] = run.stdout.decode("utf-8", "replace")
        # In code page 949 the name is Korean, as the words are; in 437,
        # which has no Hangul, the words are English and the name escaped.
        self.assertRegex(shown[949], "runs\\\\\\\\" + KOREAN_NAME + " +규칙에 맞음")
        self.assertRegex(shown[437], r"runs\\\\\\uae40\\ubbfc\\uc9c0\.txt +consistent")

    def test_a_folder_is_named_as_one(self):
        result = self.check("runs\\folder")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(),
                         "cardgame-trace: cannot open runs\\\\folder: Is a directory\r\n")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[5:])
