"""The game's page as a player meets it, opened from a file in headless
Chromium: dealt by the address, played by clicking a card and by typing,
ended early, saved; and the page's module under node, whose runs must be the
Linux program's apart from pointer values and the page's byte for byte.
What the page shows at each prompt and at the end is held against the
model of the trace printed so far (trace_model.py).

Usage: game_page_test.py GAME TRACE_TOOL WEB_BUILD [TEST_NAME ...]
WEB_BUILD is the web build's folder, with cardgame.html. Skipped, with the
marker CTest looks for, when the web build (emscripten), node, Chromium,
its driver or Selenium is missing; in CI (CI=true) that is a failure.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from browser_session import MARKER, NARROW, PATIENCE, BrowserTestCase, main
from trace_model import TraceModel

GAME, TRACE_TOOL, WEB_BUILD = sys.argv[1:4] if len(sys.argv) >= 4 else ("", "", "")
PAGE = os.path.join(WEB_BUILD, "cardgame.html")
MODULE = os.path.join(WEB_BUILD, "web", "cardgame-web.js")
WASM = os.path.join(WEB_BUILD, "web", "cardgame-web.wasm")
UNDER_NODE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web_game_under_node.js")
POINTER = re.compile(rb"0x[0-9a-f]+")

# Standard inputs: choices, rejected words, several choices on a line, and
# input ending before each player.
INPUTS = {
    "choices": b"3\n4\n",
    "rejected-words": b"x y\n0\n2\nabc\n9\n5\n",
    "choices-on-one-line": b"04 +3 6\n1 6\n",
    "ended-before-player-1": b"",
    "ended-after-rejections": b"x y\n",
    "ended-before-player-2": b"3\n",
    "no-line-end": b"2 5",
}
# The last two are cut to the generator's width, 0 and 4294967295.
SEEDS = ["5", "20261215", "0", "4294967296", "18446744073709551615"]


def run(command, words):
    done = subprocess.run(command, input=words, capture_output=True, timeout=PATIENCE)
    return done.returncode, done.stdout, done.stderr


def under_node(seed, words):
    return run(["node", UNDER_NODE, MODULE, WASM, "--seed", seed], words)


def missing_web_tools():
    missing = [] if shutil.which("node") else ["node"]
    if not os.path.exists(PAGE):
        missing.append(f"the web build (emscripten; cmake --workflow --preset web makes {PAGE})")
    return missing


class ModuleTest(unittest.TestCase):
    """The page's module under node against the Linux program."""

    def test_every_input_and_seed_runs_as_the_linux_program(self):
        for name, words in INPUTS.items():
            for seed in SEEDS:
                with self.subTest(input=name, seed=seed):
                    status, out, err = under_node(seed, words)
                    linux_status, linux_out, linux_err = run([GAME, "--seed", seed], words)
                    self.assertEqual(status, linux_status)
                    self.assertEqual(err, linux_err)
                    self.assertEqual(POINTER.sub(b"P", out), POINTER.sub(b"P", linux_out))
                    checked = subprocess.run([TRACE_TOOL, "check"], input=out, capture_output=True)
                    self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_a_wrong_seed_is_refused_as_the_linux_program_refuses_it(self):
        for seed in ["x", "-1", "18446744073709551616", ""]:
            with self.subTest(seed=seed):
                self.assertEqual(under_node(seed, b""), run([GAME, "--seed", seed], b""))


class PlayTestCase(BrowserTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.downloads = os.path.join(cls.folder, "downloads")
        os.mkdir(cls.downloads)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads})

    def deal(self, seed, more_address=""):
        """Opens the page on a deal of `seed`; nothing typed yet."""
        self.typed = ""
        self.driver.get("about:blank")
        self.driver.get(f"file://{os.path.abspath(PAGE)}#seed={seed}{more_address}")
        self.assertEqual(self.by_id("seed").get_attribute("value"), seed)

    def settled(self, state):
        """Waits until the game waits for input (or ends, for "ended") and
        the view has stepped along to its last line."""
        from selenium.webdriver.support.ui import WebDriverWait
        WebDriverWait(self.driver, PATIENCE).until(lambda driver: driver.execute_script("""
            const current = document.querySelector('#trace [aria-current="step"]');
            const items = document.querySelectorAll("#trace li");
            return document.getElementById("game").dataset.state === arguments[0] &&
              current !== null && current === items[items.length - 1];""", state))

    def save(self):
        """The trace as "Save the trace" downloads it."""
        self.by_id("save").click()
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            done = [name for name in os.listdir(self.downloads) if name.endswith(".txt")]
            if done:
                path = os.path.join(self.downloads, done[0])
                with open(path, "rb") as saved:
                    trace = saved.read()
                os.remove(path)
                return trace
            time.sleep(0.05)
        self.fail("nothing was saved")

    def assert_shows_the_trace_so_far(self, ended_before=0, where=""):
        trace = self.save()
        checked = subprocess.run([TRACE_TOOL, "check"], input=trace, capture_output=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        lines = trace.decode("cp949").split("\n")[:-1]
        model = TraceModel(lines, ended_before, self.typed)
        step = model.steps[-1]
        last = len(lines)
        line, position = ("end", f"{last} of {last}, then the input ended") \
            if step.first is None else (str(step.first), f"{step.first} of {last}")
        self.assert_shows_step(step, len(model.steps) - 1, line, position, self.state(), where)
        return trace

    def choose_by_clicking(self, player, position):
        from selenium.webdriver.common.by import By
        other = self.driver.find_elements(By.CSS_SELECTOR, f"#hand-{3 - player} button:enabled")
        self.assertEqual(other, [], "only the player asked can choose")
        self.driver.find_element(By.CSS_SELECTOR,
                                 f'#hand-{player} button[data-position="{position}"]').click()
        self.typed += f"{position}\n"

    def type_line(self, text):
        field = self.by_id("input")
        field.send_keys(text)
        field.send_keys("\n")
        self.typed += f"{text}\n"

class PlayTest(PlayTestCase):
    def test_clicking_and_typing_after_a_rejected_word(self):
        self.deal("20261215")
        self.settled("waiting")
        self.assert_shows_the_trace_so_far(where="player 1 asked")
        self.choose_by_clicking(1, 2)
        self.settled("waiting")
        self.assert_shows_the_trace_so_far(where="player 2 asked")
        for rejected, word in enumerate(["abc", "9 x"], 1):
            self.type_line(word)
            self.settled("waiting")
            self.assert_shows_the_trace_so_far(where=f"{rejected} words rejected")
        self.type_line("5")
        self.settled("ended")
        self.assertEqual(self.by_id("status").get_attribute("data-status"), "0")
        trace = self.assert_shows_the_trace_so_far(where="the end")
        # The same run under node, pointers and all.
        self.assertEqual(under_node("20261215", b"2\nabc\n9 x\n5\n"), (0, trace, b""))
        self.assert_no_console_errors()
        self.assert_no_request_but(PAGE)

    def test_ending_the_input_early(self):
        from selenium.webdriver.common.keys import Keys
        for ended_before, choices in ((1, []), (2, ["4"])):
            with self.subTest(ended_before=ended_before):
                self.deal("5")
                for choice in choices:
                    self.settled("waiting")
                    self.type_line(choice)
                self.settled("waiting")
                if ended_before == 1:
                    self.by_id("end-input").click()
                else:
                    self.by_id("input").send_keys(Keys.CONTROL, "d")
                self.settled("ended")
                self.assertEqual(self.by_id("status").get_attribute("data-status"), "1")
                self.assertEqual(self.by_id("stderr").text,
                                 f"Standard error: No choice was entered for player {ended_before} "
                                 "before the end of input; the game cannot be decided.")
                trace = self.assert_shows_the_trace_so_far(ended_before, f"ended before {ended_before}")
                words = "".join(f"{choice}\n" for choice in choices).encode()
                self.assertEqual(under_node("5", words)[:2], (1, trace))
        self.assert_no_console_errors()

    def test_a_narrow_screen_scrolls_no_way_but_down(self):
        self.set_size(NARROW)
        self.deal("7")
        self.settled("waiting")
        self.assert_shows_the_trace_so_far(where="player 1 asked at 400")
        sideways = self.driver.execute_script(
            "return document.scrollingElement.scrollWidth - innerWidth")
        self.assertLessEqual(sideways, 0)
        self.choose_by_clicking(1, 6)
        self.settled("waiting")
        self.assert_shows_the_trace_so_far(where="player 2 asked at 400")


    def test_an_address_with_a_line_opens_that_line_of_the_deal(self):
        from selenium.webdriver.support.ui import WebDriverWait
        self.deal("5", "&line=150")
        WebDriverWait(self.driver, PATIENCE).until(
            lambda driver: self.by_id("game").get_attribute("data-state") == "waiting")
        shown = self.state()
        self.assertEqual(shown["line"], "150")
        self.assertEqual(self.by_id("follow").get_attribute("aria-pressed"), "false")
        self.assertEqual(shown["hash"], "#seed=5&line=150")
        self.assert_titled("The card game, played step by step")


class BoundaryTest(PlayTestCase):
    """The edges of what the page takes: the largest seed, keys typed into
    the input field, and a new deal after a line was asked for."""

    def deal_from_field(self, seed):
        """Types `seed` into the field and presses Deal; the address and
        the command the page names, read at once."""
        return self.driver.execute_script("""
            document.getElementById("seed").value = arguments[0];
            document.getElementById("deal").click();
            return {hash: location.hash,
                    command: document.getElementById("seed-command").textContent};""", seed)

    def test_the_largest_seed_deals_and_one_more_does_not(self):
        self.deal("3")
        self.settled("waiting")
        largest = "18446744073709551615"
        self.assertEqual(self.deal_from_field(largest)["command"], f"cardgame --seed {largest}")
        self.settled("waiting")
        self.assertEqual(self.save(), under_node(largest, b"")[1])
        refused = self.deal_from_field("18446744073709551616")
        self.assertEqual(refused["command"], f"cardgame --seed {largest}")

    def test_keys_typed_in_the_input_field_leave_the_view_alone(self):
        from selenium.webdriver.common.keys import Keys
        self.deal("5")
        self.settled("waiting")
        before = self.state()["line"]
        field = self.by_id("input")
        field.send_keys("12", Keys.END, Keys.ARROW_RIGHT, Keys.HOME, Keys.ARROW_LEFT)
        self.assertEqual(self.state()["line"], before)
        self.assertEqual(self.by_id("follow").get_attribute("aria-pressed"), "true")
        self.assertEqual(field.get_attribute("value"), "12")

    def test_a_new_deal_leaves_the_old_line_out_of_the_address(self):
        from selenium.webdriver.support.ui import WebDriverWait
        self.deal("3", "&line=40")
        WebDriverWait(self.driver, PATIENCE).until(
            lambda driver: self.by_id("game").get_attribute("data-state") == "waiting")
        self.assertEqual(self.deal_from_field("5")["hash"], "#seed=5")


class OtherLanguageTest(PlayTestCase):
    language = "zh-TW"

    def test_the_pointers_do_not_depend_on_the_browser_language(self):
        self.assertEqual(self.driver.execute_script("return navigator.languages[0]"), "zh-TW")
        self.deal("5")
        self.settled("waiting")
        self.type_line("3 4")
        self.settled("ended")
        self.assertEqual(under_node("5", b"3 4\n"), (0, self.save(), b""))


if __name__ == "__main__":
    def run_tests():
        missing = missing_web_tools()
        if missing:
            if os.environ.get("CI") == "true":
                print("missing in CI: " + ", ".join(missing), file=sys.stderr)
                sys.exit(1)
            print(f"{MARKER} {', '.join(missing)}")
            sys.exit(0)
        unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
    main(run_tests)
