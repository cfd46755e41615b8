"""cardgame-trace check as a teacher runs it on a class's traces: one verdict
per file in the order given, the worst status, a seed's deal as the Linux
or the Windows programs deal it, each edit named at the line edited, files
as Windows saves them, and the table, CSV and JSON it writes, whatever the
files' names.

Usage: class_check_test.py CARDGAME CARDGAME_TRACE CASES_FOLDER [TEST...]
"""
import csv
import io
import json
import re
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

GAME, TRACE, CASES = sys.argv[1:4]
# A real run of the Windows program under Wine: CRLF, Microsoft's rand.
WINDOWS_RUN = os.path.join(CASES, "windows-seed-42.txt")


def play(seed, choices="1 6\n", *extra):
    return subprocess.run([GAME, "--seed", str(seed), *extra], input=choices.encode(),
                          capture_output=True, check=False, timeout=300).stdout


def check(*arguments, stdin=b"", cwd=None):
    return subprocess.run([TRACE, "check", *arguments], input=stdin, capture_output=True,
                          check=False, timeout=300, cwd=cwd)


def swap_first_two_cards(trace):
    """Player 1's first two listed cards swapped: still a shuffle of the set,
    so the run keeps every rule, but it is no seed's deal."""
    lines = trace.split(b"\n")
    row = lines.index(b"**********[CARD SHUFFLE]**********") + 2
    cells = lines[row].split(b"\t")
    cells[0], cells[1] = cells[1], cells[0]
    assert cells[0] != cells[1], "the test needs two different cards first"
    lines[row] = b"\t".join(cells)
    return b"\n".join(lines), cells[0].decode(), cells[1].decode()


SHUFFLE_HEADING = b"**********[CARD SHUFFLE]**********"
POINTER = re.compile(rb"0x[0-9a-f]+")


def listing(trace, player):
    """Player `player`'s listed cards, and the index of the line of each."""
    lines = trace.split(b"\n")
    heading = [at for at, line in enumerate(lines) if line.rstrip(b"\r") == SHUFFLE_HEADING][player - 1]
    cards = []
    for at in range(heading + 2, heading + 11):
        cards += [(cell, at) for cell in lines[at].rstrip(b"\r").split(b"\t") if cell]
    return cards


def with_listing(trace, player, cards):
    """`trace` with player `player`'s listed cards replaced by `cards`."""
    lines = trace.split(b"\n")
    rows = {}
    for (_, at), card in zip(listing(trace, player), cards):
        rows.setdefault(at, []).append(card)
    for at, row in rows.items():
        lines[at] = b"".join(card + b"\t" for card in row)
    return b"\n".join(lines)


def expanded(line, end=b""):
    """`line` with its tabs turned into spaces to the next of every eighth
    column, as an editor or a terminal turns them."""
    out = b""
    for byte in line:
        out += b" " * (8 - len(out) % 8) if byte == 9 else bytes([byte])
    return out


def every_line(trace, change):
    return b"\n".join(change(line) for line in trace.split(b"\n"))


class ClassFolder(unittest.TestCase):
    """A class's hand-ins, one file per case, in a folder removed at the end."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="class-check-", dir=os.environ.get("TEST_TMPDIR") or None)
        # Removed even when what follows fails, as tearDownClass would not be.
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        run42 = play(42)
        # Where the broken copy breaks: its draws end without their line.
        cls.broken_line = run42.split(b"\n").index(b"success get six card") + 1
        swapped, cls.swapped_first, cls.swapped_second = swap_first_two_cards(run42)
        cases = {
            "linux.txt": run42,
            "windows.txt": open(WINDOWS_RUN, "rb").read(),
            "utf8.txt": play(42, "2 2\n", "--encoding", "utf-8"),
            "swapped.txt": swapped,
            "seed43.txt": play(43),
            "broken.txt": run42.replace(b"success get six card\n", b"", 1),
            "empty.txt": b"",
            "ended.txt": play(42, "3\n"),
            "ended-at-once.txt": play(42, ""),
            # As a class told to choose positions 2 and 5, and one who did not.
            "asked.txt": play(42, "2 5\n"),
            "other.txt": play(42, "2 6\n"),
            # The reader's own view of the run, handed in for it.
            "text-view.txt": subprocess.run([TRACE, "text"], input=run42, capture_output=True,
                                            check=True, timeout=300).stdout,
            "seed43-blank-line.txt": play(43) + b"\n",
            "bom.txt": b"\xef\xbb\xbf" + run42,
            # As Windows PowerShell 5.1's > saves a Korean Windows run.
            "powershell.txt": b"\xff\xfe" + open(WINDOWS_RUN, "rb").read().decode("cp949")
            .encode("utf-16-le"),
        }
        for name, content in cases.items():
            with open(cls.path(name), "wb") as file:
                file.write(content)
        os.mkdir(cls.path("directory"))

    @classmethod
    def path(cls, name):
        return os.path.join(cls.folder, name)

    def check_files(self, names, *options):
        return check(*options, *[self.path(name) for name in names])

    def rows(self, names, *options):
        result = self.check_files(names, "--format", "csv", *options)
        return result, list(csv.DictReader(io.StringIO(result.stdout.decode())))


class VerdictTest(ClassFolder):
    EXPECTED = [
        ("linux.txt", "consistent"),
        ("windows.txt", "consistent"),
        ("utf8.txt", "consistent"),
        ("swapped.txt", "consistent"),
        ("seed43.txt", "consistent"),
        ("bom.txt", "consistent"),
        ("powershell.txt", "consistent"),
        ("ended.txt", "unfinished"),
        ("ended-at-once.txt", "unfinished"),
        ("broken.txt", "broken"),
        ("text-view.txt", "broken"),
        ("empty.txt", "not a trace"),
        ("missing.txt", "unreadable"),
        ("directory", "unreadable"),
    ]

    def test_each_file_has_its_verdict_in_the_order_given(self):
        names = [name for name, _ in self.EXPECTED]
        result, rows = self.rows(names)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stderr, b"")
        self.assertEqual([(os.path.basename(row["file"]), row["verdict"]) for row in rows],
                         self.EXPECTED)
        by_name = {os.path.basename(row["file"]): row for row in rows}
        self.assertEqual(by_name["broken.txt"]["line"], str(self.broken_line))
        self.assertIn("success get six card", by_name["broken.txt"]["message"])
        self.assertEqual(by_name["missing.txt"]["message"], "cannot open: No such file or directory")
        self.assertEqual(by_name["directory"]["message"], "cannot open: Is a directory")
        self.assertEqual(by_name["ended.txt"]["message"], "the input ended before player 2 chose")
        self.assertEqual(by_name["ended.txt"]["first_attacker"], "")
        self.assertEqual(by_name["ended-at-once.txt"]["message"], "the input ended before player 1 chose")
        self.assertEqual((by_name["text-view.txt"]["line"], by_name["text-view.txt"]["message"]),
                         ("128", 'this is the view "cardgame-trace text" writes, with the card after '
                                 "each pointer, not the game's own output: hand in what the game wrote"))
        self.assertEqual([by_name[name]["saved_as"] for name in ("linux.txt", "bom.txt",
                                                                 "powershell.txt")],
                         ["", "utf-8-bom", "utf-16le-bom"])

    def test_choices_say_whether_the_positions_asked_for_were_chosen(self):
        asked, other = self.path("asked.txt"), self.path("other.txt")
        # Names short enough that each verdict shares its line with its name.
        table = check("--choices", "2,5", "asked.txt", "other.txt", "ended.txt",
                      cwd=self.folder).stdout.decode()
        lines = table.splitlines()
        self.assertTrue(lines[0].endswith("; the positions asked for, 2 and 5"), lines[0])
        self.assertTrue(lines[1].endswith("; not the positions asked for: player 2 did not choose 5"),
                        lines[1])
        self.assertNotIn("positions asked for", lines[2])
        result, rows = self.rows(["asked.txt", "other.txt", "ended.txt"], "--choices", "2,5")
        self.assertEqual(result.returncode, 1, "an unfinished run, not the choices, sets the status")
        self.assertEqual([row["chose_as_asked"] for row in rows], ["yes", "no", ""])
        self.assertEqual([(row["player1_positions"], row["player2_positions"]) for row in rows],
                         [("2", "5"), ("2", "6"), ("", "")])
        json_rows = json.loads(check("--choices", "2,5", "--format", "json", asked, other).stdout)
        self.assertEqual([row["chose_as_asked"] for row in json_rows], [True, False])
        self.assertIsNone(json.loads(check("--format", "json", asked).stdout)[0]["chose_as_asked"])

    def test_a_run_saved_with_its_standard_error_is_unfinished(self):
        # Saved with 2>&1: the game's line that the input ended follows the
        # positions, in the player's language.
        for language, notice in [("en", "No choice was entered for player 2"),
                                 ("ko", "입력이 끝나기 전에 플레이어 2의 선택이")]:
            with self.subTest(language=language):
                saved = subprocess.run([GAME, "--seed", "42"], input=b"3\n", stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, check=False, timeout=300,
                                       env=dict(os.environ, LANGUAGE=language, LANG="C.UTF-8")).stdout
                self.assertIn(notice.encode(), saved.split(b"\n")[-2])
                result = check("--format", "csv", "-", stdin=saved)
                row = next(csv.DictReader(io.StringIO(result.stdout.decode())))
                self.assertEqual((row["verdict"], row["line"], row["message"]),
                                 ("unfinished", "", "the input ended before player 2 chose"))

    def test_the_worst_status_wins_whatever_the_order(self):
        for names, status in [
            (["linux.txt", "windows.txt", "powershell.txt"], 0),
            (["linux.txt", "ended.txt"], 1),
            (["linux.txt", "ended-at-once.txt"], 1),
            (["ended.txt", "linux.txt"], 1),
            (["ended.txt", "empty.txt"], 2),
            (["broken.txt", "linux.txt"], 1),
            (["linux.txt", "broken.txt"], 1),
            (["empty.txt", "broken.txt"], 2),
            (["broken.txt", "empty.txt"], 2),
            (["broken.txt", "missing.txt", "linux.txt"], 2),
            (["directory", "broken.txt"], 2),
        ]:
            for output_format in ("table", "csv", "json"):
                with self.subTest(names=names, format=output_format):
                    result = self.check_files(names, "--format", output_format)
                    self.assertEqual(result.returncode, status, result.stdout)

    def test_the_choices_and_who_attacks_first(self):
        _, rows = self.rows(["linux.txt", "utf8.txt"])
        for row, choices in zip(rows, ["1 6", "2 2"]):
            trace = open(self.path(os.path.basename(row["file"])), "rb").read()
            result = trace.rstrip(b"\n").split(b"\n")[-1].decode("cp949", "replace")
            first, second = int(row["player1_chose"]), int(row["player2_chose"])
            with self.subTest(choices=choices):
                self.assertIn(f"Gamer{row['first_attacker']}]:", result.split(" / ")[0])
                self.assertEqual(row["first_attacker"], "1" if first > second else "2")

    def test_one_run_handed_in_twice_is_named_with_the_first_that_held_it(self):
        shutil.copy(self.path("linux.txt"), self.path("copy of linux.txt"))
        again = play(42)
        with open(self.path("played again.txt"), "wb") as file:
            file.write(again)
        names = ["linux.txt", "seed43.txt", "copy of linux.txt", "bom.txt", "played again.txt",
                 "broken.txt", "ended.txt", "ended.txt"]
        first = self.path("linux.txt")
        # A copy, and one re-saved with a byte-order mark, are the same run;
        # the same seed played again is another run where the heap moved (a
        # sanitized build's does not: its runs of one seed are alike to the
        # byte); a run that breaks a rule is not held against the others.
        with open(first, "rb") as file:
            moved = POINTER.findall(file.read()) != POINTER.findall(again)
        expected = ["", "", first, first, "" if moved else first, "", "", self.path("ended.txt")]
        result, rows = self.rows(names)
        self.assertEqual([row["same_run_as"] for row in rows], expected)
        objects = json.loads(self.check_files(names, "--format", "json").stdout)
        self.assertEqual([item["same_run_as"] for item in objects], [name or None for name in expected])
        self.assertEqual(list(objects[2])[-2:], ["same_run_as", "path"])
        # In the table, the note ends the message of each later copy.
        table = self.check_files(names).stdout.decode()
        self.assertEqual(table.count(f"; the same run as {first}: every pointer and card is the same\n"),
                         expected.count(first))
        self.assertEqual(table.count("; the same run as "), len(list(filter(None, expected))))
        self.assertEqual(result.returncode, 1)

    def test_standard_input_once_among_the_files(self):
        linux = open(self.path("linux.txt"), "rb").read()
        result = check("--format", "csv", self.path("empty.txt"), "-", stdin=linux)
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode())))
        self.assertEqual([(row["file"], row["verdict"]) for row in rows],
                         [(self.path("empty.txt"), "not a trace"), ("-", "consistent")])
        twice = check(self.path("linux.txt"), "-", "-", stdin=linux)
        self.assertEqual(twice.returncode, 2)
        self.assertEqual(twice.stdout, b"")
        self.assertTrue(twice.stderr.startswith(b"usage: cardgame-trace "), twice.stderr)


class ReSavedTest(ClassFolder):
    """Hand-ins whose only faults are what an editor, a terminal or a
    transfer does to a saved text, read through it; the same damage over a
    run that is not the genuine one."""

    def damaged(self, name, source, change):
        with open(self.path(source), "rb") as file:
            content = change(file.read())
        with open(self.path(name), "wb") as file:
            file.write(content)
        return name

    def test_the_genuine_run_re_saved_is_named_with_what_was_changed(self):
        def unexpanded(line):
            return line.replace(b" " * 16 + b"m_top", b"\t\t" + b"m_top")

        def one_lf_line(trace):
            lines = trace.split(b"\r\n")
            return b"\r\n".join(lines[:200]) + b"\n" + b"\r\n".join(lines[200:])
        cases = [
            ("linux.txt", lambda trace: trace + b"\n\n", "empty lines added at the end from line 258"),
            ("linux.txt", lambda trace: trace[:-1], "the last line end lost"),
            ("linux.txt", lambda trace: every_line(trace, expanded), "tabs became spaces from line 118"),
            ("linux.txt", lambda trace: every_line(trace, lambda line: line.rstrip(b"\t")),
             "tabs at line ends trimmed from line 118"),
            ("linux.txt", lambda trace: every_line(trace, lambda line: expanded(line).rstrip(b" ")),
             "tabs became spaces from line 118, tabs at line ends trimmed from line 118"),
            ("linux.txt", lambda trace: every_line(trace, unexpanded), "spaces became tabs from line 128"),
            ("linux.txt", lambda trace: every_line(trace, lambda line: line + b" " if line else line),
             "blanks added at line ends from line 1"),
            ("windows.txt", one_lf_line, "line ends of the other kind from line 200"),
        ]
        names = [self.damaged(f"damaged-{at}.txt", source, change)
                 for at, (source, change, _) in enumerate(cases)]
        result, rows = self.rows(names, "--seed", "42")
        self.assertEqual(result.returncode, 0, result.stdout)
        for row, (_, _, said) in zip(rows, cases):
            with self.subTest(said):
                self.assertEqual((row["verdict"], row["line"]), ("re-saved", ""))
                self.assertTrue(row["message"].endswith(f"; the genuine run, re-saved: {said}"), row["message"])
                self.assertIn(row["dealt_by"], ("linux", "windows"))
        objects = json.loads(self.check_files(names[:1], "--format", "json").stdout)
        self.assertEqual(objects[0]["verdict"], "re-saved")
        table = self.check_files(names).stdout.decode().splitlines()
        self.assertEqual(table[-1], "8 files: 0 consistent, 8 re-saved, 0 unfinished, 0 broken, "
                                    "0 not a trace, 0 unreadable")
        # One file alone, with no report asked for, is checked as it stands.
        alone = check(self.path(names[2]))
        self.assertEqual(alone.returncode, 1)
        self.assertIn(b"line 118: expected a row of 3 card cells", alone.stderr)

    def test_a_named_pipe_is_read_once_as_it_stands(self):
        # Opened again, a named pipe would wait for another writer.
        name = self.damaged("expanded.txt", "linux.txt", lambda trace: every_line(trace, expanded))
        pipe = self.path("pipe")
        os.mkfifo(pipe)
        with open(self.path(name), "rb") as source:
            content = source.read()

        def write():
            # Opening waits for the reader; closing ends what it reads.
            with open(pipe, "wb") as end:
                end.write(content)
        writer = threading.Thread(target=write, daemon=True)
        writer.start()
        result, rows = self.rows(["pipe", "linux.txt"])
        writer.join(timeout=300)
        self.assertEqual([row["verdict"] for row in rows], ["broken", "consistent"])
        self.assertEqual(rows[0]["line"], "118")

    def test_an_unfinished_run_re_saved_stays_unfinished(self):
        name = self.damaged("ended-expanded.txt", "ended.txt", lambda trace: every_line(trace, expanded))
        result, rows = self.rows([name])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(rows[0]["verdict"], "unfinished")
        self.assertTrue(rows[0]["message"].endswith("; the genuine run, re-saved: tabs became spaces from line 118"))

    def test_a_run_that_is_not_the_genuine_one_is_named_as_such_through_the_damage(self):
        def forged(trace):
            lines = trace.split(b"\n")
            push = next(at for at, line in enumerate(lines) if line.startswith(b"[5]:"))
            lines[push] = lines[push].rsplit(b" ", 1)[0] + b" 0x1234"
            return b"\n".join(lines)
        names = [self.damaged("seed43-expanded.txt", "seed43.txt", lambda trace: every_line(trace, expanded)),
                 self.damaged("swapped-expanded.txt", "swapped.txt", lambda trace: every_line(trace, expanded)),
                 self.damaged("forged-expanded.txt", "linux.txt",
                              lambda trace: every_line(forged(trace), expanded))]
        result, rows = self.rows(names, "--seed", "42")
        self.assertEqual(result.returncode, 1)
        self.assertEqual([row["verdict"] for row in rows], ["broken"] * 3)
        self.assertEqual([row["line"] for row in rows[:2]], ["118", "118"])
        self.assertRegex(rows[0]["message"], r"^not the deal of seed 42: player 1's card 1 is ")
        self.assertRegex(rows[2]["message"], r"^push 5 put 0x1234 on top, but line \d+, push 6, gives the "
                                             r"old top as 0x[0-9a-f]+; ")
        for row in rows:
            self.assertTrue(row["message"].endswith("; read through what an editor did: tabs became spaces "
                                                    "from line 118"), row["message"])


class SeedTest(ClassFolder):
    def test_only_the_real_runs_of_the_seed_are_its_deal(self):
        result, rows = self.rows(["linux.txt", "windows.txt", "utf8.txt", "swapped.txt",
                                  "seed43.txt", "ended.txt", "powershell.txt"], "--seed", "42")
        self.assertEqual(result.returncode, 1)
        verdicts = {os.path.basename(row["file"]): (row["verdict"], row["dealt_by"])
                    for row in rows}
        self.assertEqual(verdicts, {
            "linux.txt": ("consistent", "linux"),
            "windows.txt": ("consistent", "windows"),
            "utf8.txt": ("consistent", "linux"),
            "swapped.txt": ("broken", ""),
            "seed43.txt": ("broken", ""),
            "ended.txt": ("unfinished", "linux"),
            "powershell.txt": ("consistent", "windows"),
        })

    def test_a_swapped_card_is_named_with_its_line(self):
        _, rows = self.rows(["swapped.txt"], "--seed", "42")
        trace = open(self.path("swapped.txt"), "rb").read().split(b"\n")
        row_line = trace.index(b"**********[CARD SHUFFLE]**********") + 3
        first = self.swapped_first.strip("[]").replace("/", "").split()
        second = self.swapped_second.strip("[]").replace("/", "").split()
        self.assertEqual(rows[0]["line"], str(row_line))
        self.assertEqual(rows[0]["message"],
                         f"not the deal of seed 42: player 1's card 1 is {' '.join(first)}, "
                         f"the deal has {' '.join(second)} (as the Linux program deals it)")

    def test_one_file_keeps_its_line_and_a_seed_makes_a_report(self):
        plain = check(self.path("linux.txt"))
        self.assertEqual(plain.returncode, 0)
        self.assertRegex(plain.stdout.decode(),
                         r"\Aconsistent: 257 lines; player 1 chose positions? [\d, or]+ \(O \d+\), "
                         r"player 2 chose positions? [\d, or]+ \(X \d+\); "
                         r"player [12] attacks first\n\Z")
        # One file with a seed is reported as several are: on standard
        # output, with its name and verdict, so that a glob that matches one
        # file still fills the teacher's report.
        wrong = check("--seed", "43", "linux.txt", cwd=self.folder)
        self.assertEqual(wrong.returncode, 1)
        self.assertEqual(wrong.stderr, b"")
        lines = wrong.stdout.decode().splitlines()
        self.assertRegex(lines[0], r"^linux\.txt  broken +line 118: not the deal of seed 43: "
                                   r"player 1's card \d+ is O \d+, the deal has O \d+ "
                                   r"\(as the Linux program deals it\)$")
        self.assertEqual(lines[1:], ["1 file: 0 consistent, 0 re-saved, 0 unfinished, 1 broken, "
                                     "0 not a trace, 0 unreadable"])
        for options in (["--seed", "42"], ["--format", "table"]):
            with self.subTest(options=options):
                one = check(*options, "windows.txt", cwd=self.folder)
                self.assertEqual(one.returncode, 0, one.stderr)
                self.assertTrue(one.stdout.decode().startswith("windows.txt  consistent  "))

    def test_the_deal_is_named_where_it_is_listed_before_any_later_rule(self):
        # A run of another seed, with an editor's empty line at its end: the
        # wrong deal comes first, at its first listed card.
        _, rows = self.rows(["seed43-blank-line.txt"], "--seed", "42")
        self.assertEqual(rows[0]["line"], "118")
        self.assertRegex(rows[0]["message"], r"^not the deal of seed 42: player 1's card 1 is ")
        # Without a seed, it is the genuine run, the empty line read as an
        # editor's.
        _, rows = self.rows(["seed43-blank-line.txt"])
        self.assertEqual((rows[0]["verdict"], rows[0]["line"]), ("re-saved", ""))
        self.assertTrue(rows[0]["message"].endswith(
            "; the genuine run, re-saved: empty lines added at the end from line 258"), rows[0]["message"])

    def test_the_program_named_is_the_one_the_line_ends_point_to(self):
        # A Windows run (CRLF) held against other seeds is told the Windows
        # programs' deal; a Linux run (LF) the Linux program's, whichever
        # deal it happens to share more cards with.
        for seed in range(0, 12):
            with self.subTest(seed=seed):
                _, rows = self.rows(["windows.txt", "linux.txt"], "--seed", str(seed))
                self.assertTrue(rows[0]["message"].endswith("(as the Windows programs deal it)"),
                                rows[0]["message"])
                if seed != 42:
                    self.assertTrue(rows[1]["message"].endswith("(as the Linux program deals it)"),
                                    rows[1]["message"])
        # Line ends converted on the way (a zip, an editor) change no verdict.
        converted = open(WINDOWS_RUN, "rb").read().replace(b"\r\n", b"\n")
        result = check("--seed", "42", "--format", "csv", "-", stdin=converted)
        self.assertEqual(next(csv.DictReader(io.StringIO(result.stdout.decode())))["dealt_by"],
                         "windows")

    def test_a_run_pieced_from_both_programs_deals_is_neither_s(self):
        # Each listing is held against the deals that the listings and cards
        # before it left possible, and the deal named is one of those.
        linux, windows = play(42), open(WINDOWS_RUN, "rb").read()
        deals = {program: [[card for card, _ in listing(trace, p)] for p in (1, 2)]
                 for program, trace in (("linux", linux), ("windows", windows))}
        first_difference = {p: next(k for k, (a, b) in enumerate(zip(deals["linux"][p - 1],
                                                                      deals["windows"][p - 1])) if a != b)
                            for p in (1, 2)}
        self.assertEqual(first_difference[1], 0, "the test needs deals that differ at card 1")
        rows_of = {p: [at + 1 for _, at in listing(linux, p)] for p in (1, 2)}
        k = first_difference[2]
        for name, player, cards, (line, message) in [
            ("player 2 the Windows programs' deal", 2, deals["windows"][1],
             (rows_of[2][k], f"player 2's card {k + 1} is {card_name(deals['windows'][1][k])}, "
                             f"the deal has {card_name(deals['linux'][1][k])} (as the Linux program deals it)")),
            ("player 1 the Windows programs' deal", 1, deals["windows"][0],
             (rows_of[2][k], f"player 2's card {k + 1} is {card_name(deals['linux'][1][k])}, "
                             f"the deal has {card_name(deals['windows'][1][k])} "
                             "(as the Windows programs deal it)")),
            ("card 1 the Windows programs' deal", 1, deals["windows"][0][:1] + deals["linux"][0][1:],
             (rows_of[1][0], f"player 1's card 1 is {card_name(deals['windows'][0][0])}, "
                             f"the deal has {card_name(deals['linux'][0][0])} (as the Linux program deals it)")),
        ]:
            with self.subTest(name):
                result = check("--seed", "42", "--format", "csv", "-", stdin=with_listing(linux, player, cards))
                row = next(csv.DictReader(io.StringIO(result.stdout.decode())))
                self.assertEqual((row["verdict"], row["line"], row["message"]),
                                 ("broken", str(line), f"not the deal of seed 42: {message}"))

    def test_every_seed_deals_its_own_run_and_no_neighbours(self):
        seeds = list(range(2, 42)) + [2**31 - 1, 2**31, 2**32 - 2, 2**64 - 2]
        for seed in seeds:
            trace = play(seed, "1 1\n")
            with self.subTest(seed=seed):
                own = check("--seed", str(seed), "--format", "csv", stdin=trace)
                self.assertEqual(own.returncode, 0, own.stderr)
                self.assertRegex(own.stdout, rb",linux,,1( \d)*,1( \d)*,,,\n\Z")
                for neighbour in (seed - 1, seed + 1):
                    other = check("--seed", str(neighbour), stdin=trace)
                    self.assertEqual(other.returncode, 1, f"seed {neighbour}")

    def test_a_seed_is_cut_to_the_generators_width_as_the_game_cuts_it(self):
        trace = play(2**32 + 5, "1 1\n")
        self.assertEqual(check("--seed", "5", stdin=trace).returncode, 0)
        self.assertEqual(check("--seed", str(2**32 + 5), stdin=trace).returncode, 0)


class FormatTest(ClassFolder):
    NAMES = ["linux.txt", "broken.txt", "empty.txt", "missing.txt"]

    def test_the_table_has_a_line_per_file_and_a_count(self):
        # Named as a teacher names them, from the folder they are in: the
        # names' column is as wide as its widest, up to 40.
        result = check(*self.NAMES, cwd=self.folder)
        lines = result.stdout.decode().splitlines()
        self.assertEqual(len(lines), len(self.NAMES) + 1)
        for line, name, verdict in zip(lines, self.NAMES,
                                       ["consistent", "broken", "not a trace", "unreadable"]):
            self.assertRegex(line, "^" + re.escape(name) + " +" + verdict + "  ")
        self.assertIn(f"line {self.broken_line}: ", lines[1])
        self.assertEqual(lines[-1], "4 files: 1 consistent, 0 re-saved, 0 unfinished, 1 broken, "
                                    "1 not a trace, 1 unreadable")
        # The verdicts stand in one column, and so do the messages.
        columns = r"^(.*?) +(consistent|broken|not a trace|unreadable) +"
        self.assertEqual(len({re.match(columns, line).start(2) for line in lines[:-1]}), 1)
        self.assertEqual(len({re.match(columns, line).end() for line in lines[:-1]}), 1)

    def test_csv_has_a_header_and_a_row_per_file(self):
        result, rows = self.rows(self.NAMES, "--seed", "42")
        self.assertEqual(result.stdout.decode().splitlines()[0],
                         "file,verdict,line,message,player1_chose,player2_chose,"
                         "first_attacker,dealt_by,saved_as,player1_positions,player2_positions,"
                         "chose_as_asked,other_line,same_run_as")
        self.assertEqual([row["file"] for row in rows], [self.path(name) for name in self.NAMES])
        self.assertEqual(rows[0]["dealt_by"], "linux")

    def test_json_is_one_object_per_file(self):
        result = self.check_files(self.NAMES, "--format", "json", "--seed", "42")
        objects = json.loads(result.stdout)
        self.assertEqual([item["file"] for item in objects],
                         [self.path(name) for name in self.NAMES])
        self.assertEqual(objects[0]["dealt_by"], "linux")
        self.assertIsInstance(objects[0]["player1_chose"], int)
        self.assertEqual(objects[1]["line"], self.broken_line)
        self.assertIsNone(objects[2]["line"])
        self.assertEqual(json.loads(check("--format", "json", "-").stdout)[0]["verdict"],
                         "not a trace")

    def test_names_with_commas_and_quotes_come_back_as_they_were(self):
        awkward = ['comma, "quoted".txt', "back\\slash.txt", "한글 이름.txt"]
        for name in awkward:
            shutil.copy(self.path("linux.txt"), self.path(name))
        try:
            _, rows = self.rows(awkward)
            # A backslash is shown doubled; the path is as given.
            shown = [self.path(n).replace("\\", "\\\\") for n in awkward]
            self.assertEqual([row["file"] for row in rows], shown)
            objects = json.loads(self.check_files(awkward, "--format", "json").stdout)
            self.assertEqual([item["file"] for item in objects], shown)
            self.assertEqual([item["path"] for item in objects], [self.path(n) for n in awkward])
        finally:
            for name in awkward:
                os.remove(self.path(name))


class NameTest(ClassFolder):
    """Names as a class's files really have them: in CP949 from a Korean
    Windows zip, with a control character, or longer than the table's
    column. Each is spelt the same in every format, and nothing of it
    reaches a terminal raw."""

    NAMES = {
        "김민지.txt".encode("cp949"): "김민지.txt",
        b"two\nlines.txt": "two\\nlines.txt",
        # A backslash and an n: never shown as the line end above.
        b"two\\nlines.txt": "two\\\\nlines.txt",
        # U+202E would show "txt.gnp" as "png.txt".
        "\u202etxt.gnp".encode(): "\\u202etxt.gnp",
        "a\u2066b\u2069\u200e.txt".encode(): "a\\u2066b\\u2069\\u200e.txt",
        # A spreadsheet would run these as formulas.
        b"=HYPERLINK(1).txt": "=HYPERLINK(1).txt",
        b"@SUM(1).txt": "@SUM(1).txt",
        b"+1.txt": "+1.txt",
        b"-1.txt": "-1.txt",
        b"\x1b[2J\x1b[31mred.txt": "\\x1b[2J\\x1b[31mred.txt",
        b"\xff\xfe.txt": "\\xff\\xfe.txt",
        # Past the basic plane: four bytes in UTF-8, one character.
        "\U0001F0A1.txt".encode(): "\U0001F0A1.txt",
        # Last: wider than the table's column.
        ("학생-" * 8 + "final-version.txt").encode(): "학생-" * 8 + "final-version.txt",
    }

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.names = os.path.join(cls.folder, "names")
        os.mkdir(cls.names)
        run = open(cls.path("linux.txt"), "rb").read()
        for name in cls.NAMES:
            with open(os.path.join(os.fsencode(cls.names), name), "wb") as file:
                file.write(run)

    def check_names(self, *options):
        names = list(self.NAMES) + [b"linux.txt"]
        shutil.copy(self.path("linux.txt"), os.path.join(self.names, "linux.txt"))
        return subprocess.run([TRACE, "check", *options, "--", *names], capture_output=True,
                              timeout=300, cwd=self.names)

    def test_csv_and_json_spell_every_name_alike(self):
        rows = list(csv.DictReader(io.StringIO(self.check_names("--format", "csv")
                                               .stdout.decode("utf-8"))))
        objects = json.loads(self.check_names("--format", "json").stdout.decode("utf-8"))
        expected = list(self.NAMES.values()) + ["linux.txt"]
        # In the CSV, an apostrophe keeps a formula's first character text.
        self.assertEqual([row["file"] for row in rows],
                         ["'" + name if name[0] in "=+-@" else name for name in expected])
        self.assertEqual([item["file"] for item in objects], expected)
        self.assertEqual({row["verdict"] for row in rows}, {"consistent"})
        # The path opens the file, whatever bytes its name holds.
        self.assertEqual([os.fsencode(item["path"]) for item in objects], list(self.NAMES) + [b"linux.txt"])

    def test_the_table_shows_no_control_character_and_keeps_its_columns(self):
        table = self.check_names().stdout.decode("utf-8")
        self.assertNotRegex(table, "[\x00-\x09\x0b-\x1f\x7f]")
        lines = table.splitlines()
        # One line per file and the count, and a line of its own for the
        # name that is wider than the column.
        self.assertEqual(len(lines), len(self.NAMES) + 1 + 1 + 1)
        rows = [line for line in lines[:-1] if "  consistent  " in line]
        self.assertEqual(len(rows), len(self.NAMES) + 1)
        self.assertEqual(len({row.index("consistent") + wide_letters(row[:row.index("consistent")])
                              for row in rows}), 1)
        long_name = list(self.NAMES.values())[-1]
        self.assertIn(long_name, lines)
        self.assertTrue(lines[lines.index(long_name) + 1].startswith(" "))
        self.assertIn("김민지.txt", table)


def card_name(cell):
    """"O 7" for the cell b"[ O /  7]"."""
    mark, number = cell.decode().strip("[]").split("/")
    return f"{mark.strip()} {int(number)}"


def wide_letters(text):
    """The Hangul letters of a text, which a terminal shows two columns wide."""
    return sum(1 for letter in text if "\uac00" <= letter <= "\ud7a3")


class EditTest(ClassFolder):
    """A hand-in edited after the game wrote it, checked against the seed
    that was set: each edit is named at the line that was edited."""

    def setUp(self):
        self.lines = open(self.path("linux.txt"), "rb").read().split(b"\n")
        heading = self.lines.index(b"**********[CARD SHUFFLE]**********")
        self.row = lambda n: heading + 1 + n  # 0-based index of listing row n

    def verdict(self, *options):
        result = check("--seed", "42", "--format", "csv", *options, "-",
                       stdin=b"\n".join(self.lines))
        return next(csv.DictReader(io.StringIO(result.stdout.decode())))

    def test_two_cards_swapped_in_the_row_that_becomes_the_hand(self):
        # Row 8 holds cards 22 to 24, which the draws put into the hand.
        at = self.row(8)
        cells = self.lines[at].split(b"\t")
        self.assertNotEqual(cells[0], cells[1], "seed 42's row 8 begins with two different cards")
        cells[0], cells[1] = cells[1], cells[0]
        self.lines[at] = b"\t".join(cells)
        row = self.verdict()
        self.assertEqual((row["verdict"], row["line"]), ("broken", str(at + 1)))
        self.assertEqual(row["message"], f"not the deal of seed 42: player 1's card 22 is "
                                         f"{card_name(cells[0])}, the deal has "
                                         f"{card_name(cells[1])} (as the Linux program deals it)")

    def test_a_listed_card_changed(self):
        at = self.row(9)
        number = int(self.lines[at][6:8])
        changed = number % 12 + 1
        self.lines[at] = self.lines[at][:6] + f"{changed:2}".encode() + self.lines[at][8:]
        row = self.verdict()
        self.assertEqual((row["verdict"], row["line"]), ("broken", str(at + 1)))
        self.assertEqual(row["message"], f"not the deal of seed 42: player 1's card 25 is "
                                         f"O {changed}, the deal has O {number} "
                                         f"(as the Linux program deals it)")

    def test_a_card_changed_after_the_line_ends_changed_is_named_at_its_line(self):
        # Line ends changed on the way (a zip, an editor, WSL), then one card
        # edited: the deal named is the one that agrees with the listing the
        # longest, not the one the line ends point to.
        for name, path, ends, program in [
                ("a Linux run in CRLF", self.path("linux.txt"), (b"\n", b"\r\n"), "as the Linux program deals it"),
                ("a Windows run in LF", WINDOWS_RUN, (b"\r\n", b"\n"), "as the Windows programs deal it")]:
            with self.subTest(name):
                self.lines = open(path, "rb").read().split(ends[0])
                at = self.row(9)
                number = int(self.lines[at][6:8])
                changed = number % 12 + 1
                self.lines[at] = self.lines[at][:6] + f"{changed:2}".encode() + self.lines[at][8:]
                result = check("--seed", "42", "--format", "csv", "-", stdin=ends[1].join(self.lines))
                row = next(csv.DictReader(io.StringIO(result.stdout.decode())))
                self.assertEqual((row["verdict"], row["line"]), ("broken", str(at + 1)))
                self.assertEqual(row["message"], f"not the deal of seed 42: player 1's card 25 is "
                                                 f"O {changed}, the deal has O {number} ({program})")

    def test_a_changed_top_names_both_lines(self):
        push = next(n for n, line in enumerate(self.lines) if line.startswith(b"[25]:"))
        real = self.lines[push].rsplit(b" ", 1)[1].decode()
        self.lines[push] = self.lines[push].rsplit(b" ", 1)[0] + b" 0x1234"
        row = self.verdict()
        # The earlier of the two is the verdict's line, the other a field
        # of its own, and the message names both.
        self.assertEqual((row["verdict"], row["line"], row["other_line"]), ("broken", str(push + 1), str(push + 3)))
        self.assertEqual(row["message"], f"push 25 set m_top to 0x1234, but line {push + 3} gives it as {real}")

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
