"""Changes a student makes to the game, built as the README says and held
against the original's run with `cardgame-trace compare`: a copy of the
project is built once with `cmake --workflow --preset changed`, then each
change is made to its source, built again, played with seed 42 and the
choices 2 and 5, and compared with the unchanged copy's run. Runs are also
recorded under GDB with `cardgame-trace record`: at a terminal, from a file
of choices, to a crash, and stopped when they would not end.

Usage: changed_game_test.py CARDGAME_TRACE SOURCE_ROOT [TEST...]
"""
import json
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

TRACE_TOOL, SOURCE_ROOT = sys.argv[1:3]
MARKER = "SKIPPED, NOT AVAILABLE HERE:"
# How long a build or a run may take before it is taken to hang, however
# busy the machine.
PATIENCE = 900
ENGLISH = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="")
# Folders a copy of the project does without: builds, the repository and
# installed packages.
LEFT_OUT = shutil.ignore_patterns("build*", ".git", "node_modules", "__pycache__")

# Each change: its file, the text it replaces and the text it puts there;
# the first line where the runs part, and a departure named, whole.
CHANGES = {
    "the hand filled by value": (
        "src/CPlayer.cpp", "for (CCard& slot : m_hand)", "for (CCard slot : m_hand)",
        154, "from line 154: copies made by each draw: 3, not 2 (36 in all, not 24)"),
    "twenty pushes": (
        "src/CPlayer.cpp", "n <= kCardSetSize; ++n", "n <= 20; ++n",
        148, "from line 148: cards that player 1 pushes: 20, not 25"),
    "a debugging line in push": (
        "src/CDeck.cpp", "    endLine();\n}",
        '    endLine();\n    std::cout << "DEBUG pushed " << card->number;\n    endLine();\n}',
        129, 'line 129: a line the original never writes, "DEBUG pushed 5" (50 such lines)'),
    "the drawn card's link kept": (
        "src/CDeck.cpp", "    oldTop->nodeNext = nullptr;\n    delete oldTop;", "    delete oldTop;",
        157, "from line 157: destroying player 1's drawn card frees the cards below it too; "
             '"~CCard()" lines: 24'),
    "a fair shuffle": (
        "src/CPlayer.cpp", "        if (partner == 0) {\n            partner = 1;\n        }\n", "",
        118, "from line 118: player 1's shuffled set is in another order"),
    "a listing of 24 cards": (
        "src/CCardGameWorld.cpp", "player.cardPrint(kCardSetSize);",
        "player.cardPrint(kCardSetSize - 1);",
        126, "from line 126: cards in player 1's shuffled set: 24, not 25"),
    "a push that does not link": (
        "src/CDeck.cpp", "    card->nodeNext = oldTop;\n", "",
        155, "from line 158: draws from player 1's empty stack: 5, not 0"),
    "a copy constructor that prints nothing": (
        "src/CCard.cpp", '    writeLine("CCard(const CCard & copyCard)");\n', "",
        156, "from line 156: copies made by the draws: 0, not 24"),
}


def run(command, folder, env=None):
    return subprocess.run(command, cwd=folder, env=env or ENGLISH, capture_output=True,
                          timeout=PATIENCE, check=False)


class ChildProcess:
    """A child started by pty.fork, waited for as a Popen is."""

    def __init__(self, pid):
        self.pid = pid
        self.status = None

    def poll(self):
        if self.status is None:
            finished, status = os.waitpid(self.pid, os.WNOHANG)
            if finished:
                self.status = os.waitstatus_to_exitcode(status)
        return self.status

    def wait(self, timeout):
        deadline = time.monotonic() + timeout
        while self.poll() is None:
            if time.monotonic() > deadline:
                os.kill(self.pid, 9)
                raise AssertionError("the recorder did not end")
            time.sleep(0.1)
        return self.status


class ChangedGameTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("cmake") is None or shutil.which("gdb") is None:
            raise unittest.SkipTest(MARKER + " cmake and gdb (Debian's cmake and gdb)")
        cls.folder = tempfile.TemporaryDirectory(dir=os.environ.get("TEST_TMPDIR"))
        cls.project = os.path.join(cls.folder.name, "project")
        shutil.copytree(SOURCE_ROOT, cls.project, ignore=LEFT_OUT)
        cls.build()
        cls.original = cls.play("original.txt")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    @classmethod
    def build(cls):
        built = run(["cmake", "--workflow", "--preset", "changed"], cls.project)
        if built.returncode != 0:
            raise AssertionError("the changed game did not build:\n"
                                 + built.stdout.decode(errors="replace")[-3000:]
                                 + built.stderr.decode(errors="replace")[-3000:])

    @classmethod
    def play(cls, name):
        """The game's run of seed 42 with the choices 2 and 5, saved as a
        student saves it; a crash is part of the run."""
        path = os.path.join(cls.folder.name, name)
        with open(path, "wb") as out:
            subprocess.run([os.path.join(cls.project, "build-changed", "cardgame"), "--seed", "42"],
                           input=b"2\n5\n", stdout=out, stderr=subprocess.DEVNULL, env=ENGLISH,
                           timeout=PATIENCE, check=False)
        return path

    def compare(self, changed):
        return run([TRACE_TOOL, "compare", self.original, changed], self.folder.name)

    def test_another_run_of_the_unchanged_game_does_not_differ(self):
        self.build()
        compared = self.compare(self.play("unchanged.txt"))
        self.assertEqual(compared.returncode, 0, compared.stderr)
        self.assertEqual(compared.stdout,
                         b"the runs do not differ, pointer values aside: both end at line 257\n")

    def test_each_change_is_named_at_its_line(self):
        for name, (path, old, new, first, departure) in CHANGES.items():
            with self.subTest(change=name):
                with self.changed(path, old, new):
                    compared = self.compare(self.play("changed.txt"))
                self.assertEqual(compared.returncode, 1, compared.stderr)
                lines = compared.stdout.decode("utf-8").splitlines()
                self.assertTrue(lines[0].startswith(f"the runs first depart at line {first}: "),
                                lines[0])
                self.assertIn(departure, lines[1:])

    def changed(self, path, old, new):
        """The copy built with one change, put back on leaving."""
        test = self

        class Change:
            def __enter__(self):
                self.source = os.path.join(test.project, path)
                with open(self.source, encoding="utf-8") as file:
                    self.text = file.read()
                test.assertIn(old, self.text)
                with open(self.source, "w", encoding="utf-8") as file:
                    file.write(self.text.replace(old, new, 1))
                test.build()

            def __exit__(self, *_):
                with open(self.source, "w", encoding="utf-8") as file:
                    file.write(self.text)

        return Change()

    def record(self, name, **options):
        """`cardgame-trace record` of the copy's game with seed 42, choices
        from a file; its run, and the recording read back where it was
        written."""
        choices = os.path.join(self.folder.name, "choices.txt")
        with open(choices, "wb") as file:
            file.write(b"2\n5\n")
        path = os.path.join(self.folder.name, name)
        recorded = run([TRACE_TOOL, "record", "-o", path, "--input", choices, "--",
                        os.path.join(self.project, "build-changed", "cardgame"), "--seed", "42"],
                       self.folder.name, **options)
        recording = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as file:
                recording = json.load(file)
        return recorded, path, recording

    def test_a_crash_is_recorded_to_its_end(self):
        path, old, new = CHANGES["the drawn card's link kept"][:3]
        with self.changed(path, old, new):
            plain = self.play("crashed.txt")
            recorded, recording_path, recording = self.record("crashed.json")
        self.assertEqual(recorded.returncode, 0, recorded.stderr)
        self.assertRegex(recorded.stderr.decode(),
                         r"^cardgame-trace: recorded 184 lines in .*crashed\.json; the program "
                         r"ended with SIGSEGV \(Segmentation fault\) in CDeck<CCard\*>::pop at "
                         r"src/CDeck\.cpp:\d+\n$")
        # What the program wrote went to standard output as without GDB.
        alike = self.compare_files(plain, recorded.stdout)
        self.assertEqual(alike.returncode, 0, alike.stdout)
        self.assertEqual(len(recording["lines"]), 184)
        self.assertEqual(recording["end"]["kind"], "signal")
        self.assertEqual(recording["end"]["frames"][-1][0], "main")
        files = {file["name"]: file["text"] for file in recording["files"]}
        self.assertNotIn("oldTop->nodeNext = nullptr;", files["src/CDeck.cpp"])
        self.assertIn("src/Main.cpp", files)
        # The line that begins the draw that crashed, and the calls to it.
        stack = [frame[0] for frame in recording["lines"][183]["frames"]]
        self.assertIn("CPlayer::getSixCard", stack)
        # Read back as text, with the changed program's own calls.
        shown = run([TRACE_TOOL, "text", "--code", recording_path], self.folder.name)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertRegex(shown.stdout.decode(),
                         r"\nthe program ended with SIGSEGV \(Segmentation fault\) in "
                         r"CDeck<CCard\*>::pop at src/CDeck\.cpp:\d+\n    #0 src/CDeck\.cpp:\d+ "
                         r"CDeck<CCard\*>::pop\n")
        # Its page: the run to the crash, the lines from where it departs
        # as the program wrote them, and last where the program stopped.
        page = run([TRACE_TOOL, "html", recording_path], self.folder.name)
        self.assertEqual(page.returncode, 1, page.stderr)
        code, steps = self.page_data(page.stdout)
        self.assertEqual(next(step for step in steps if "d" in step)["l"], 157)
        self.assertEqual(steps[-2]["l"], 184)
        self.assertEqual(steps[-1]["k"], "stopped")
        self.assertRegex(steps[-1]["t"], r"^the program ended with SIGSEGV \(Segmentation fault\) in "
                                         r"CDeck<CCard\*>::pop at src/CDeck\.cpp:\d+$")
        stopped_in = code["chains"][steps[-1]["x"]]["f"][0]
        self.assertEqual(code["places"][stopped_in][0], "CDeck<CCard*>::pop")
        # Past the departure, the frees read by their text.
        self.assertEqual({step.get("m") for step in steps if step.get("l") in range(158, 181)}, {"freed"})
        compared = self.compare(recording_path)
        self.assertEqual(compared.returncode, 1)
        self.assertRegex(compared.stdout.decode().splitlines()[-1],
                         r"^the run ends at line 184 with SIGSEGV \(Segmentation fault\) in "
                         r"CDeck<CCard\*>::pop at src/CDeck\.cpp:\d+; the original ends at line 257$")
        # Its page held against the original: what compare says, at its lines.
        page = run([TRACE_TOOL, "html", self.original, recording_path], self.folder.name)
        self.assertEqual(page.returncode, 1, page.stderr)
        _, steps = self.page_data(page.stdout)
        told = {step.get("l"): step["cd"] for step in steps if "cd" in step}
        self.assertEqual(sorted(told), [157, 184])
        self.assertEqual(told[157][1], "from line 157: destroying player 1's drawn card frees the "
                                       "cards below it too; \"~CCard()\" lines: 24")
        self.assertEqual([message.split(" with ")[0] for message in told[184]],
                         ["the run ends at line 184"])

    def test_each_line_names_its_calls_and_the_statements_before_it(self):
        self.build()
        recorded, recording_path, recording = self.record("unchanged.json")
        self.assertEqual(recorded.returncode, 0, recorded.stderr)
        self.assertEqual(self.compare(recording_path).returncode, 0)
        lines = recording["lines"]
        self.assertEqual(len(lines), 257)
        self.assertTrue(all(line["frames"] and line["frames"][-1][0] == "main" for line in lines))
        # A push's line is written by push, called from pushCardStack.
        push = lines[127]["frames"]
        self.assertIn("CDeck<CCard*>::push", [frame[0] for frame in push])
        self.assertIn("CPlayer::pushCardStack", [frame[0] for frame in push])
        # Between two pushes' lines the loop went round once.
        ran = {(file, line): count for file, line, count in lines[128]["ran"]}
        self.assertIn(1, ran.values())
        self.assertTrue(any(file == "src/CPlayer.cpp" for file, _ in ran))

    def test_the_page_of_a_recorded_change_shows_the_changed_code(self):
        path, old, new = CHANGES["a fair shuffle"][:3]
        with self.changed(path, old, new):
            recorded, recording_path, _ = self.record("shuffled.json")
        self.assertEqual(recorded.returncode, 0, recorded.stderr)
        page = run([TRACE_TOOL, "html", recording_path], self.folder.name)
        self.assertEqual(page.returncode, 0, page.stderr)
        code, steps = self.page_data(page.stdout)
        self.assertNotIn("partner = 1;", dict(code["files"])["src/CPlayer.cpp"])
        # The shuffle's listing is written by the changed program's own calls.
        listing = next(step for step in steps if step["k"] == "listingRow")
        functions = [code["places"][frame][0] for frame in code["chains"][listing["x"]]["f"]]
        self.assertIn("CPlayer::cardPrint", functions)
        self.assertEqual(functions[-1], "main")

    def test_lines_written_at_once_are_each_recorded(self):
        # A line of the student's own ends in "\n" without a flush, so that it
        # leaves the program with the push line after it, in one write.
        with self.changed("src/CDeck.cpp", "    endLine();\n}",
                          '    endLine();\n    std::cout << "DEBUG pushed " << card->number << "\\n";\n}'):
            recorded, recording_path, recording = self.record("debug.json")
        self.assertEqual(recorded.returncode, 0, recorded.stderr)
        self.assertEqual(len(recording["lines"]), bytes.fromhex(recording["output"]).count(b"\n"))
        self.assertEqual(len(recording["lines"]), 307)
        self.assertIn('line 129: a line the original never writes, "DEBUG pushed 5" (50 such lines)',
                      self.compare(recording_path).stdout.decode().splitlines())
        # Its page shows the run whole, the line of its own beside the
        # changed program's code that wrote it.
        page = run([TRACE_TOOL, "html", recording_path], self.folder.name)
        self.assertEqual(page.returncode, 1, page.stderr)
        code, steps = self.page_data(page.stdout)
        debug = next(step for step in steps if step["l"] == 129)
        self.assertEqual((debug["k"], debug["t"], debug["dl"]), ("unchecked", "DEBUG pushed 5", 129))
        functions = [code["places"][frame][0] for frame in code["chains"][debug["x"]]["f"]]
        self.assertIn("CDeck<CCard*>::push", functions)
        self.assertIn('std::cout << "DEBUG pushed "', dict(code["files"])["src/CDeck.cpp"])

    def test_a_run_played_at_a_terminal_is_recorded(self):
        self.build()
        path = os.path.join(self.folder.name, "terminal.json")
        leader, follower = pty.openpty()
        try:
            process = subprocess.Popen(
                [TRACE_TOOL, "record", "-o", path, "--",
                 os.path.join(self.project, "build-changed", "cardgame"), "--seed", "42"],
                stdin=follower, stdout=follower, stderr=follower, env=ENGLISH,
                cwd=self.folder.name, start_new_session=True)
            os.close(follower)
            follower = None
            seen = self.read_until(leader, process, b"[1] [2] [3] [4] [5] [6]")
            os.write(leader, b"2\n")
            seen += self.read_until(leader, process, b"[1] [2] [3] [4] [5] [6]")
            os.write(leader, b"5\n")
            seen += self.read_until(leader, process, None)
            self.assertEqual(process.wait(timeout=PATIENCE), 0, seen)
        finally:
            os.close(leader)
            if follower is not None:
                os.close(follower)
        self.assertIn(b"recorded 257 lines in", seen)
        with open(path, encoding="utf-8") as file:
            self.assertEqual(len(json.load(file)["lines"]), 257)

    def test_ctrl_c_at_the_terminal_ends_the_program_as_without_gdb(self):
        self.build()
        path = os.path.join(self.folder.name, "interrupted.json")
        child, leader = pty.fork()
        if child == 0:
            # The terminal is this child's own, so that Ctrl-C reaches the
            # program GDB runs in the terminal's foreground.
            try:
                os.chdir(self.folder.name)
                os.execve(TRACE_TOOL, [TRACE_TOOL, "record", "-o", path, "--",
                                       os.path.join(self.project, "build-changed", "cardgame"),
                                       "--seed", "42"], ENGLISH)
            finally:
                os._exit(127)
        try:
            process = ChildProcess(child)
            # Where the program stands when the key comes (still writing
            # the prompt, or reading) is the machine's timing, not asked.
            seen = self.read_until(leader, process, b"[1] [2] [3] [4] [5] [6]")
            os.write(leader, b"\x03")
            seen += self.read_until(leader, process, None)
        finally:
            os.close(leader)
        self.assertEqual(process.wait(timeout=PATIENCE), 0, seen)
        self.assertRegex(seen.decode(errors="replace"),
                         r"recorded 248 lines in .*interrupted\.json; the program ended with SIGINT "
                         r"\(Interrupt\) in \S+ at src/\w+\.cpp:\d+")

    @staticmethod
    def read_until(leader, process, wanted):
        """What the terminal showed until it shows `wanted`, or for None
        until the program has gone; the patience catches a hang."""
        seen = b""
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            if select.select([leader], [], [], 1)[0]:
                try:
                    chunk = os.read(leader, 65536)
                except OSError:
                    # The terminal's other side is closed: everyone has gone.
                    chunk = b""
                if not chunk:
                    process.wait(timeout=PATIENCE)
                    if wanted is not None:
                        raise AssertionError(f"the terminal never showed {wanted!r}: {seen!r}")
                    return seen
                seen += chunk
                if wanted is not None and wanted in seen:
                    return seen
        if wanted is None:
            raise AssertionError(f"the recorder never ended: {seen!r}")
        raise AssertionError(f"the terminal never showed {wanted!r}: {seen!r}")

    def test_a_program_that_never_ends_is_stopped(self):
        with self.changed("src/CPlayer.cpp", '    writeLine("card push to stack success");',
                          "    for (;;) {\n        m_score = m_score + 1;\n    }"):
            recorded, _, recording = self.record(
                "endless.json", env=dict(ENGLISH, CARDGAME_RECORDING_STATEMENTS="20000"))
        self.assertEqual(recorded.returncode, 1, recorded.stderr)
        self.assertRegex(recorded.stderr.decode(),
                         r"the program was stopped after 20000 statements in "
                         r"CPlayer::pushCardStack at src/CPlayer\.cpp:\d+: it would not end\n$")
        self.assertEqual(recording["end"]["kind"], "limit")

    def test_a_program_without_debug_information_is_not_recorded(self):
        path = os.path.join(self.folder.name, "true.json")
        recorded = run([TRACE_TOOL, "record", "-o", path, "--", "true"], self.folder.name)
        self.assertEqual(recorded.returncode, 2)
        self.assertEqual(recorded.stderr,
                         b"cardgame-trace: true has no debug information to record: build it with "
                         b"cmake --workflow --preset changed\n")
        self.assertEqual(os.listdir(self.folder.name).count("true.json"), 0)
        self.assertEqual([name for name in os.listdir(self.folder.name) if "true.json" in name], [])

    @staticmethod
    def page_data(page):
        """The code and the steps a step-through page holds."""
        def data(name):
            return json.loads(re.search(rb'<script type="application/json" id="' + name
                                        + rb'">(.*?)</script>', page, re.S)[1])
        return data(b"code-data"), data(b"trace-data")

    def compare_files(self, path, output):
        other = os.path.join(self.folder.name, "output.txt")
        with open(other, "wb") as file:
            file.write(output)
        return run([TRACE_TOOL, "compare", path, other], self.folder.name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
