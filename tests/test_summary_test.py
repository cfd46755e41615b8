"""scripts/test-summary on a made-up CTest run: passed tests and CTest's
own progress are left out, a failed test's output is cut after its first
lines with a pointer to the log, CTest's summary stays whole, and each
skipped test is listed with its reason from the log.

Usage: test_summary_test.py SOURCE_FOLDER
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "scripts", "test-summary")
MARKER = "SKIPPED, NOT AVAILABLE HERE:"

OUTPUT = "".join([
    "Test project /work/build\n",
    "      Start  1: Fast\n",
    " 1/4 Test  #1: Fast .............   Passed    0.01 sec\n",
    " 2/4 Test  #2: Noisy ............***Failed    1.00 sec\n",
    *[f"noise {n}\n" for n in range(1, 501)],
    " 3/4 Test  #3: Quiet ............***Failed    0.10 sec\n",
    "one line\n",
    " 5/6 Test  #5: Forty ............***Failed    0.10 sec\n",
    *[f"forty {n}\n" for n in range(1, 41)],
    " 6/6 Test  #6: FortyOne .........***Failed    0.10 sec\n",
    *[f"forty-one {n}\n" for n in range(1, 42)],
    " 4/4 Test  #4: Wine .............***Skipped   0.02 sec\n",
    "\n",
    "50% tests passed, 2 tests failed out of 4\n",
    "\n",
    "The following tests did not run:\n",
    "\t  4 - Wine (Skipped)\n",
    "\n",
    "The following tests FAILED:\n",
    *[f"\t  {n} - Test{n} (Failed)\n" for n in range(100, 160)],
])

LOG = "".join([
    "1/4 Testing: Fast\n",
    "output\n",
    "4/4 Testing: Wine\n",
    f"{MARKER} Wine is not installed (apt-get install wine64)\n",
    f"{MARKER} Wine is not installed (apt-get install wine64)\n",
    "5/6 Testing: Graphviz.Dot\n",
    f"{MARKER} Graphviz's dot is not installed\n",
])


class TestSummaryTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.mkdtemp(prefix="cardgame_", dir=os.environ.get("TEST_TMPDIR") or None)
        self.addCleanup(os.rmdir, folder)
        self.log = os.path.join(folder, "LastTest.log")
        with open(self.log, "w") as out:
            out.write(LOG)
        self.addCleanup(os.remove, self.log)
        done = subprocess.run([SCRIPT, self.log], input=OUTPUT, capture_output=True, text=True,
                              timeout=300, check=True)
        self.lines = done.stdout.splitlines()

    def test_passed_tests_and_progress_are_left_out(self):
        self.assertFalse([line for line in self.lines
                          if "Fast" in line or "Start" in line or "Test project" in line])

    def test_a_failed_test_shows_its_first_40_lines_and_where_the_rest_is(self):
        start = self.lines.index(" 2/4 Test  #2: Noisy ............***Failed    1.00 sec")
        self.assertEqual(self.lines[start + 1:start + 41], [f"noise {n}" for n in range(1, 41)])
        self.assertEqual(self.lines[start + 41], f"    ... (the rest of its output: {self.log})")
        self.assertEqual(self.lines[start + 42], " 3/4 Test  #3: Quiet ............***Failed    0.10 sec")
        self.assertEqual(self.lines[start + 43], "one line")

    def test_the_rest_is_pointed_to_from_the_41st_line_on(self):
        forty = self.lines.index(" 5/6 Test  #5: Forty ............***Failed    0.10 sec")
        self.assertEqual(self.lines[forty + 1:forty + 42],
                         [f"forty {n}" for n in range(1, 41)] +
                         [" 6/6 Test  #6: FortyOne .........***Failed    0.10 sec"])
        self.assertEqual(self.lines[forty + 42:forty + 83],
                         [f"forty-one {n}" for n in range(1, 41)] +
                         [f"    ... (the rest of its output: {self.log})"])

    def test_the_summary_stays_whole(self):
        self.assertIn("50% tests passed, 2 tests failed out of 4", self.lines)
        self.assertIn("\t  159 - Test159 (Failed)", self.lines)

    def test_each_skipped_test_is_listed_once_with_its_reason(self):
        self.assertEqual([line for line in self.lines if line.startswith("skipped ")], [
            "skipped Wine: Wine is not installed (apt-get install wine64)",
            "skipped Graphviz.Dot: Graphviz's dot is not installed"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
