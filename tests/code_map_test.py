"""Where the trace reader says the game's code wrote each line, held against
the game itself: the game, built unoptimised with debug information, is
recorded under GDB by `cardgame-trace record`, which names the calls that
wrote each line of its output.
`cardgame-trace text --code` and the step-through page must name, for every
line of the run, the same statement and the same calls, file, line and
function, as GDB found; the game's output layer (writeLine, endLine), through
which every line goes, is left out of both. Beside them, every statement of
the files shown that GDB saw run since the line before must be named, and a
statement said to have run must have run where the build gives it code;
the lines that are only a jump or a function's head, which each build
places differently, are held against none.

Usage: code_map_test.py UNOPTIMISED_GAME CARDGAME_TRACE SOURCE_ROOT [TEST...]
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

GAME, TRACE_TOOL, SOURCE_ROOT = sys.argv[1:4]
GDB = shutil.which("gdb")
MARKER = "SKIPPED, NOT AVAILABLE HERE:"
# How long a run may take before it is taken to hang, however busy the
# machine.
PATIENCE = 600
OUTPUT_LAYER = {"src/ConsoleOutput.cpp"}
ENGLISH = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="")
POINTER = re.compile(rb"0x[0-9a-f]+")
FRAME = re.compile(r"^    #(\d+) (\S+):(\d+) (.*?)(?:, \w[\w ]* \d+ of \d+(?:, which begins the next row)?)?$")


def without_trailing(name, opening, closing):
    """`name` less a bracketed group at its end, brackets nested."""
    if not name.endswith(closing):
        return name
    depth = 0
    for at in range(len(name) - 1, -1, -1):
        depth += {closing: 1, opening: -1}.get(name[at], 0)
        if depth == 0:
            return name[:at]
    return name


def function_name(name):
    """A function's name as both sides can write it: no namespace of its
    own file, no parameters and no template arguments of its own."""
    name = name.replace("(anonymous namespace)::", "")
    return without_trailing(without_trailing(name, "(", ")"), "<", ">")


def game_frames(frames):
    """The recording's frames in the game's own code, innermost first, as
    (file, line, function), the output layer left out."""
    return [(path, line, function_name(function)) for function, path, line in frames
            if path not in OUTPUT_LAYER]


def recorded(folder, seed, choices, status=0):
    """The game's output and its recording: the stack of each of its lines
    and the statements that ran before it, as `cardgame-trace record`
    recorded them under GDB."""
    # Each run in a folder of its own, so that a run that records nothing
    # can never be read as another's record.
    folder = tempfile.mkdtemp(dir=folder)
    paths = {name: os.path.join(folder, name) for name in ("input", "recording.json")}
    with open(paths["input"], "w", encoding="ascii") as out:
        out.write(choices)
    # LeakSanitizer, in a sanitized build, cannot work under a debugger.
    recorder = subprocess.run([TRACE_TOOL, "record", "-o", paths["recording.json"], "--input",
                               paths["input"], "--", GAME, "--seed", str(seed)],
                              env=dict(ENGLISH, ASAN_OPTIONS="detect_leaks=0"), capture_output=True,
                              timeout=PATIENCE, stdin=subprocess.DEVNULL, check=False)
    if recorder.returncode != 0:
        raise AssertionError(f"no whole run of {choices!r} was recorded: "
                             + recorder.stderr.decode(errors="replace"))
    with open(paths["recording.json"], encoding="utf-8") as saved:
        recording = json.load(saved)
    if recording["end"] != dict(recording["end"], kind="exited", status=status):
        raise AssertionError(f"the game did not exit with status {status} under GDB on "
                             f"{choices!r}: {recording['end']}")
    output = bytes.fromhex(recording["output"])
    # The same game as without the debugger, its seed and input taken.
    played = subprocess.run([GAME, "--seed", str(seed)], input=choices.encode(), env=ENGLISH,
                            capture_output=True, check=False, timeout=PATIENCE)
    if (POINTER.sub(b"P", output) != POINTER.sub(b"P", played.stdout)
            or played.returncode != status or recorder.stdout != output):
        raise AssertionError(f"under GDB the game played another run of seed {seed} and {choices!r}")
    return output, recording


def stacks_of(recording):
    """The stack of each line of a recording."""
    return [game_frames(line["frames"]) for line in recording["lines"]]


def code_text(trace):
    """Each line's frames as `cardgame-trace text --code` names them."""
    shown = subprocess.run([TRACE_TOOL, "text", "--code"], input=trace, env=ENGLISH,
                           capture_output=True, check=True, timeout=PATIENCE).stdout
    stacks = []
    for line in shown.decode().split("\n")[:-1]:
        frame = FRAME.match(line)
        if frame:
            stacks[-1].append((frame[2], int(frame[3]), function_name(frame[4])))
        elif not line.startswith("    "):
            stacks.append([])
    return stacks


HEADINGS = {"wrote the start of the line:": "begun", "ran before it, printing nothing:": "silent",
            "may have run before it, by what was typed:": "typed"}
PLACE = re.compile(r"(?:(\S+):)?(\d+)")


def code_text_statements(trace):
    """Each line's statements as `cardgame-trace text --code` names them:
    {"frames", "begun", "silent", "typed"}, each a set of (file, line)."""
    shown = subprocess.run([TRACE_TOOL, "text", "--code"], input=trace, env=ENGLISH,
                           capture_output=True, check=True, timeout=PATIENCE).stdout
    lines = []
    for text in shown.decode().split("\n")[:-1]:
        frame = FRAME.match(text)
        named = next((heading for heading in HEADINGS if text.startswith("    " + heading)), None)
        if frame:
            lines[-1]["frames"].add((frame[2], int(frame[3])))
        elif named:
            file = None
            for place in text[len("    " + named):].split(","):
                found = PLACE.fullmatch(place.strip())
                file = found[1] or file
                lines[-1][HEADINGS[named]].add((file, int(found[2])))
        elif not text.startswith("    "):
            lines.append({kind: set() for kind in ("frames", "begun", "silent", "typed")})
    return lines


def page_data(trace):
    page = subprocess.run([TRACE_TOOL, "html"], input=trace, env=ENGLISH, capture_output=True,
                          check=True, timeout=PATIENCE).stdout.decode()

    def data(element):
        found = re.search(f'<script type="application/json" id="{element}">(.*?)</script>', page, re.S)
        return json.loads(found[1])
    return data("trace-data"), data("code-data")


def page_stacks(trace):
    """Each step's first line and its frames as the page names them."""
    steps, code = page_data(trace)
    stacks = {}
    for step in steps:
        # The step where the input ended stands for a line on standard
        # error, which the recording does not hold.
        if "x" in step and "l" in step:
            frames = code["chains"][step["x"]]["f"]
            stacks[step["l"]] = [(code["files"][code["places"][place][1]][0], code["places"][place][2],
                                  function_name(code["places"][place][0])) for place in frames]
    return stacks


def whole_statements(files, places):
    """`places`, (file, line), each with the other lines of its statement:
    a statement goes on past a line that ends in none of ; { } :."""
    def continues(text):
        code = text.split("//")[0].rstrip()
        return bool(code) and not code.lstrip().startswith("#") and code[-1] not in ";{}:"

    whole = set()
    for file, line in places:
        lines = files.get(file, [])
        first = line
        while first > 1 and continues(lines[first - 2]):
            first -= 1
        last = line
        while last < len(lines) and continues(lines[last - 1]):
            last += 1
        whole.update((file, number) for number in range(first, last + 1))
    return whole


# A line that is only a jump, or a function's head: each build places these
# in its line table as it likes (g++ gives a function's closing brace a line,
# clang an inner block's brace, a bare return and an endless loop's head, a
# sanitized build a function's head), so they are held against none.
JUMP = re.compile(r"\s*(\{|\}|\} else \{|else \{|for \(;;\) \{|return;)\s*|[A-Za-z].*\)( const)? \{")


def statements(files, places):
    """`places` less the lines that are only a jump or a function's head."""
    return {(file, line) for file, line in places
            if not JUMP.fullmatch(files.get(file, [""] * line)[line - 1])}


def seen_anywhere(recording):
    """Every line GDB saw run in a recording: a line it never saw has no code
    in that build, as a declaration g++ compiles to nothing."""
    return {(file, line) for entry in recording["lines"] + [recording["end"]]
            for file, line, _ in entry["ran"]}


def shown_ran(code, ran):
    """The statements of `ran` in the files the code pane shows."""
    shown = {name for name, *_ in code["files"]} - OUTPUT_LAYER
    return {(file, line) for file, line, _ in ran if file in shown}


def sources(recording):
    return {source["name"]: source["text"].split("\n") for source in recording["files"]}


def first_attacker(output):
    result = output.rstrip(b"\n").split(b"\n")[-1]
    return 1 if result.index(b"Gamer1]") < result.index(b"Gamer2]") else 2


class CodeMapUnderGdbTest(unittest.TestCase):
    """A whole run of seed 42, with rejected words for both players, a
    second run whose other player attacks first, so that every kind of line
    is held against GDB, and a run of each of two more seeds; beside them,
    runs with blanks around the choices and runs whose input ends early:
    before either player chose, and after a word rejected."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="cardgame_code_map_")
        # Removed even when what follows fails, as tearDownClass would not be.
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.recordings = []
        if not GDB:
            return
        seed = 42
        cls.recordings.append(recorded(cls.folder, seed, "x\n0\n1\n7 y\n2\n"))
        for choices in (f"{a}\n{b}\n" for a in range(1, 7) for b in range(1, 7)):
            played = subprocess.run([GAME, "--seed", str(seed)], input=choices.encode(), env=ENGLISH,
                                    capture_output=True, check=True, timeout=PATIENCE).stdout
            if first_attacker(played) != first_attacker(cls.recordings[0][0]):
                cls.recordings.append(recorded(cls.folder, seed, choices))
                break
        for other_seed in (7, 20261215):
            cls.recordings.append(recorded(cls.folder, other_seed, "1 6\n"))
        cls.runs = [(output, stacks_of(recording)) for output, recording in cls.recordings]
        cls.recordings.append(recorded(cls.folder, 5, "  4\n\n 12 \n 5\n"))
        for choices in ("", "3\n", "3\nabc", "x\n"):
            cls.recordings.append(recorded(cls.folder, seed, choices, status=1))

    def setUp(self):
        if not GDB:
            print(f"{MARKER} gdb, which records the game's own call stacks")
            self.skipTest("gdb is missing")

    def test_every_run_was_recorded_line_by_line(self):
        self.assertEqual(len(self.recordings), 9)
        self.assertEqual(len(self.runs), 4, "no choices let the other player attack first")
        self.assertEqual({first_attacker(output) for output, _ in self.runs[:2]}, {1, 2})
        for output, stacks in self.runs:
            self.assertEqual(len(stacks), output.count(b"\n"))
            self.assertTrue(all(stacks), "a line written outside the game's own code")

    def test_text_names_gdb_s_statement_and_calls_for_every_line(self):
        for output, stacks in self.runs:
            named = code_text(output)
            self.assertEqual(len(named), len(stacks))
            lines = output.split(b"\n")
            for number, (found, said) in enumerate(zip(stacks, named), start=1):
                with self.subTest(line=number, text=lines[number - 1]):
                    self.assertEqual(said, found)

    def test_the_page_names_gdb_s_statement_and_calls_for_every_step(self):
        for output, stacks in self.runs:
            named = page_stacks(output)
            self.assertGreater(len(named), 250)
            for line, said in named.items():
                with self.subTest(line=line):
                    self.assertEqual(said, stacks[line - 1])

    def test_text_names_every_statement_that_ran_since_the_line_before(self):
        for output, recording in self.recordings:
            files = sources(recording)
            shown = page_data(output)[1]
            named = code_text_statements(output)
            seen = whole_statements(files, seen_anywhere(recording))
            self.assertEqual(len(named), len(recording["lines"]))
            lines = output.split(b"\n")
            for number, (line, said) in enumerate(zip(recording["lines"], named), start=1):
                ran = shown_ran(shown, line["ran"])
                with self.subTest(line=number, text=lines[number - 1]):
                    self.assertEqual(sorted(statements(files, ran - whole_statements(
                        files, set().union(*said.values())))), [], "ran, and left out")
                    self.assertEqual(sorted(statements(files, (said["begun"] | said["silent"])
                                                       - whole_statements(files, ran)) & seen),
                                     [], "named, and never ran")

    def test_the_page_names_every_statement_that_ran_before_the_input_ended(self):
        ended = [(output, recording) for output, recording in self.recordings
                 if recording["end"]["status"] == 1]
        self.assertEqual(len(ended), 4)
        for run, (output, recording) in enumerate(ended):
            steps, code = page_data(output)
            chain = code["chains"][next(step["x"] for step in steps if step["k"] == "inputEnded")]
            said = {kind: {(code["files"][code["places"][place][1]][0], code["places"][place][2])
                           for place in chain.get(kind, [])} for kind in "fbst"}
            end = recording["end"]
            # Up to the game's line on standard error, where the run's own
            # end begins.
            notice = (end["errorFrames"][0][1], end["errorFrames"][0][2])
            before = end["ran"][:[tuple(entry[:2]) for entry in end["ran"]].index(notice) + 1]
            files = sources(recording)
            ran = shown_ran(code, before)
            with self.subTest(run=run):
                self.assertEqual(sorted(statements(files, ran - whole_statements(
                    files, set().union(*said.values())))), [], "ran, and left out")
                self.assertEqual(sorted(statements(files, (said["b"] | said["s"])
                                                   - whole_statements(files, ran))
                                        & whole_statements(files, seen_anywhere(recording))),
                                 [], "named, and never ran")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
