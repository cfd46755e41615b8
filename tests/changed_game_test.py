"""Changes a student makes to the game, built as the README says and held
against the original's run with `cardgame-trace compare`: a copy of the
project is built once with `cmake --workflow --preset changed`, then each
change is made to its source, built again, played with seed 42 and the
choices 2 and 5, and compared with the unchanged copy's run.

Usage: changed_game_test.py CARDGAME_TRACE SOURCE_ROOT [TEST...]
"""
import os
import shutil
import subprocess
import sys
import tempfile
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


def run(command, folder, **options):
    return subprocess.run(command, cwd=folder, env=ENGLISH, capture_output=True,
                          timeout=PATIENCE, check=False, **options)


class ChangedGameTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("cmake") is None:
            raise unittest.SkipTest(MARKER + " cmake")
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
                source = os.path.join(self.project, path)
                with open(source, encoding="utf-8") as file:
                    text = file.read()
                self.assertIn(old, text)
                try:
                    with open(source, "w", encoding="utf-8") as file:
                        file.write(text.replace(old, new, 1))
                    self.build()
                    compared = self.compare(self.play("changed.txt"))
                finally:
                    with open(source, "w", encoding="utf-8") as file:
                        file.write(text)
                self.assertEqual(compared.returncode, 1, compared.stderr)
                lines = compared.stdout.decode("utf-8").splitlines()
                self.assertTrue(lines[0].startswith(f"the runs first depart at line {first}: "),
                                lines[0])
                self.assertIn(departure, lines[1:])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
