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
import time
import unittest
import urllib.parse

from browser_session import MARKER, NARROW, PATIENCE, WATCH_SHOWN_LINES, BrowserTestCase, main
from trace_model import POSITIONS, RESULT, TraceModel, prompt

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
        self.echoes = []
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

    def settled_address(self):
        """The address once it names the line shown, which it does when the
        view has stopped moving for a moment."""
        from selenium.webdriver.support.ui import WebDriverWait
        WebDriverWait(self.driver, PATIENCE).until(
            lambda driver: "line=" in driver.execute_script("return location.hash"))
        return self.driver.execute_script("return location.hash")

    def save(self):
        """The trace as "Save the trace" downloads it."""
        self.by_id("save").click()
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            # Chromium holds the file's name with an empty file while it
            # writes to a .crdownload beside it.
            names = os.listdir(self.downloads)
            done = [name for name in names if name.endswith(".txt")]
            if done and not any(name.endswith(".crdownload") for name in names):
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
        model = TraceModel(lines, ended_before, self.echoes)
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
        self.echoes.append((self.lines_written(), str(position)))
        self.driver.find_element(By.CSS_SELECTOR,
                                 f'#hand-{player} button[data-position="{position}"]').click()

    def type_line(self, text):
        self.echoes.append((self.lines_written(), text))
        field = self.by_id("input")
        field.send_keys(text)
        field.send_keys("\n")

    def lines_written(self):
        """The lines the game has written so far, as the view counts them."""
        return int(re.findall(r"\d+", self.by_id("position").text)[1])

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


    def test_the_code_beside_the_game_follows_it(self):
        from selenium.webdriver.support.ui import WebDriverWait
        read = """return [document.getElementById("code-file-name").textContent,
          Array.from(document.querySelectorAll("#call-stack li:not([hidden]) button"),
                     (button) => button.textContent)]"""
        self.deal("5", "&line=130")
        WebDriverWait(self.driver, PATIENCE).until(
            lambda driver: self.by_id("game").get_attribute("data-state") == "waiting")
        WebDriverWait(self.driver, PATIENCE).until(lambda driver: driver.execute_script(read)[1])
        file, frames = self.driver.execute_script(read)
        self.assertEqual(file, "src/CDeck.cpp")
        self.assertTrue(frames[0].startswith("#0 CDeck<CCard*>::pushsrc/CDeck.cpp:"), frames)
        self.assertTrue(frames[1].startswith("#1 CPlayer::pushCardStackpush 3 of 25src/CPlayer.cpp:"), frames)
        self.by_id("follow").click()
        self.type_line("1 1")
        self.settled("ended")
        file, frames = self.driver.execute_script(read)
        self.assertEqual(file, "src/CCardGameWorld.cpp")
        self.assertEqual([frame.split("src/")[0] for frame in frames],
                         ["#0 writeResult", "#1 CCardGameWorld::cardGameRun", "#2 main"])
        self.assert_no_console_errors()

    def test_a_short_phone_keeps_the_statement_with_two_lines_around_it(self):
        # Under the game's own bar, at 360x740, in Korean, whose texts take
        # the most room: the file's view, and not only the page, holds it.
        read = """const done = arguments[0];
          requestAnimationFrame(() => requestAnimationFrame(() => {
            const view = document.getElementById("code-view").getBoundingClientRect();
            const chosen = document.querySelector("#code-view .code-mark.chosen-frame");
            const box = chosen.getBoundingClientRect();
            const lines = document.querySelector("#code-view .code-file[data-shown] .code-text").textContent.split("\\n").length;
            const line = Number(chosen.dataset.line);
            done({index: Number(document.querySelector('#trace [aria-current="step"]').dataset.index),
                  count: document.querySelectorAll("#trace li").length,
                  above: Math.floor((box.top - view.top + 1) / 15), before: line - 1,
                  below: Math.floor((view.bottom - box.bottom + 1) / 15), after: lines - line,
                  inWindow: box.top >= 0 && box.bottom <= innerHeight});
          }));"""
        self.set_size((360, 740))
        self.deal("42", "&lang=ko")
        self.settled("waiting")
        self.by_id("first").click()
        self.by_id("code-toggle").click()
        shown = self.driver.execute_async_script(read)
        while True:
            with self.subTest(step=shown["index"]):
                self.assertTrue(shown["inWindow"])
                self.assertGreaterEqual(shown["above"], min(2, shown["before"]))
                self.assertGreaterEqual(shown["below"], min(2, shown["after"]))
            if shown["index"] == shown["count"] - 1:
                break
            self.by_id("next").click()
            shown = self.driver.execute_async_script(read)
        self.assert_no_console_errors()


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

    def test_an_ended_input_in_the_address_ends_it_and_a_new_deal_forgets_it(self):
        self.deal("3", "&input=4%0A&end")
        self.settled("ended")
        self.assertEqual(self.by_id("status").get_attribute("data-status"), "1")
        self.assertEqual(self.save(), under_node("3", b"4\n")[1])
        self.assertEqual(self.deal_from_field("5")["hash"], "#seed=5")

    def test_seven_is_echoed_as_the_rejected_word_with_the_rest_of_its_line(self):
        self.deal("5")
        self.settled("waiting")
        self.type_line("7 3")
        self.settled("waiting")
        typed = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#dialogue li.typed'), (item) => item.textContent)")
        self.assertEqual(typed, ["7 3"])


# What the page must keep at every width: the drawing's text no smaller than
# at 1366 px, the set in rows of several cards, nothing wider than the
# window, the trace and the drawing each with room.
WIDTHS = [(360, 740), (800, 600), (1024, 768), (1366, 768), (1920, 1080)]

MEASURE = """
const visible = (element) => element.getClientRects().length > 0;
const texts = Array.from(document.querySelectorAll("#state svg text")).filter(visible);
const set = Array.from(document.querySelectorAll("#set-1 li")).filter(visible);
const firstRow = set.filter((item) => item.offsetTop === set[0].offsetTop);
const pane = (selector) => document.querySelector(selector).getBoundingClientRect();
const position = document.getElementById("position");
return {
  smallestText: Math.min(...texts.map((text) => text.getBoundingClientRect().height)),
  setColumns: firstRow.length,
  sideways: document.scrollingElement.scrollWidth - innerWidth,
  traceWidth: pane(".trace").width, traceHeight: pane(".trace").height,
  stateWidth: pane(".state").width, stateBottom: pane(".state").bottom,
  drawingRight: Math.max(...Array.from(document.querySelectorAll(".stack-drawing")).filter(visible)
    .map((drawing) => drawing.getBoundingClientRect().right)),
  stateRight: pane(".state").right,
  positionClipped: position.scrollWidth > position.clientWidth,
  height: innerHeight,
};"""


class PeopleTest(PlayTestCase):
    """The page as the people who use it meet it: what they may click and
    when, every width, what they typed, a bad seed, a reload, saving, and
    no serious accessibility fault."""

    # Notes, at every change of a hand's buttons, what the view shows.
    WATCH_HANDS = """
    window.clickable = [];
    new MutationObserver(() => {
      [1, 2].forEach((player) => {
        const enabled = Array.from(document.querySelectorAll(`#hand-${player} button:enabled`));
        const noted = window.clickable.filter((note) => note.player === player);
        if (enabled.length && !noted.length) {
          const items = document.querySelectorAll("#trace li");
          const current = document.querySelector('#trace [aria-current="step"]');
          window.clickable.push({player, texts: enabled.map((button) => button.textContent),
                                 current: current && current.dataset.line,
                                 last: items.length ? items[items.length - 1].dataset.line : null});
        }
        enabled.forEach((button) => {
          if (button.textContent === "blank") {
            window.blankClickable = true;
          }
        });
      });
    }).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
    """

    def test_a_hand_is_clickable_only_while_its_cards_show(self):
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": self.WATCH_HANDS})
        self.addCleanup(self.driver.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        self.deal("9")
        self.settled("waiting")
        self.choose_by_clicking(1, 3)
        self.settled("waiting")
        notes = self.driver.execute_script("return window.clickable")
        self.assertEqual([note["player"] for note in notes], [1, 2])
        for note in notes:
            self.assertEqual(len(note["texts"]), 6, note)
            self.assertNotIn("blank", note["texts"], note)
            self.assertEqual(note["current"], note["last"], "the view shows the prompt asked")
        self.assertIsNone(self.driver.execute_script("return window.blankClickable"))
        # A reader who steps back to before player 2's draws sees six blank
        # slots, which choose nothing while the game waits for player 2.
        slots = self.driver.execute_script("""
            const slider = document.getElementById("slider");
            slider.value = "120";
            slider.dispatchEvent(new Event("input"));
            return Array.from(document.querySelectorAll("#hand-2 li"),
                              (slot) => [slot.dataset.card, slot.querySelector("button").disabled]);""")
        self.assertEqual(slots, [["", True]] * 6)

    HAND_IN_SIGHT = """
        const hand = document.getElementById(`hand-${arguments[0]}`).getBoundingClientRect();
        const pane = document.getElementById("state");
        const frame = pane.getBoundingClientRect();
        const top = frame.top + pane.clientTop;
        const line = document.querySelector('#trace [aria-current="step"]').getBoundingClientRect();
        const trace = document.querySelector("section.trace").getBoundingClientRect();
        return hand.top >= top - 1 && hand.bottom <= top + pane.clientHeight + 1 &&
          hand.bottom <= innerHeight + 1 && line.top >= trace.top - 1 && line.bottom <= trace.bottom + 1;"""

    def test_the_hand_asked_about_comes_into_sight_at_every_width(self):
        from selenium.webdriver.support.ui import WebDriverWait
        for width in (360, 800, 1024, 1366, 1920):
            with self.subTest(width=width):
                self.set_size((width, 900))
                self.deal("9")
                for player in (1, 2):
                    self.settled("waiting")
                    WebDriverWait(self.driver, PATIENCE).until(
                        lambda driver, asked=player: driver.execute_script(self.HAND_IN_SIGHT, asked))
                    if player == 1:
                        self.choose_by_clicking(1, 3)

    def test_the_hand_asked_about_stays_in_sight_when_the_page_s_head_grows(self):
        from selenium.webdriver.support.ui import WebDriverWait
        in_sight = lambda driver: driver.execute_script(self.HAND_IN_SIGHT, 1)
        grows = {
            "a refused seed": lambda: BoundaryTest.deal_from_field(self, "x"),
            "a long refusal": lambda: BoundaryTest.deal_from_field(self, "7" * 5000),
            "a saved trace": lambda: self.by_id("save").click(),
        }
        sizes = [(size, "en") for size in WIDTHS] + [((360, 740), "ko")]
        for what, grow in grows.items():
            for size, language in sizes:
                with self.subTest(what=what, size=size, language=language):
                    self.set_size(size)
                    self.deal("9", f"&lang={language}")
                    self.settled("waiting")
                    WebDriverWait(self.driver, PATIENCE).until(in_sight)
                    grow()
                    WebDriverWait(self.driver, PATIENCE).until(in_sight)

    def test_looking_back_while_the_game_waits_says_how_to_return(self):
        self.deal("9")
        self.settled("waiting")
        self.by_id("first").click()
        note = self.by_id("game-note").text
        self.assertIn("The game waits for player 1 to choose", note)
        self.assertIn('"Last" or "Follow the game" returns', note)
        self.assertEqual(self.by_id("hand-1").get_attribute("data-choose"), "closed")
        self.by_id("last").click()
        self.assertIn("click a card of player 1's hand", self.by_id("game-note").text)
        self.assertEqual(self.by_id("hand-1").get_attribute("data-choose"), "open")
        self.by_id("previous").click()
        self.assertEqual(self.by_id("hand-1").get_attribute("data-choose"), "closed")
        self.by_id("follow").click()
        self.settled("waiting")
        self.assertEqual(self.by_id("hand-1").get_attribute("data-choose"), "open")

    def test_the_keyboard_reaches_the_hand_asked_from_the_input_field(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        focused = lambda: self.driver.execute_script(
            "const e = document.activeElement; return [e.closest('ol') ? e.closest('ol').id : e.id, e.textContent];")
        press = lambda *keys: ActionChains(self.driver).send_keys(*keys).perform()
        self.deal("9")
        self.settled("waiting")
        line = self.state()["line"]
        self.by_id("input").click()
        press(Keys.ARROW_DOWN)
        self.assertEqual(focused()[0], "hand-1")
        first = focused()[1]
        press(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_LEFT)
        self.assertEqual(focused()[0], "hand-1")
        self.assertNotEqual(focused()[1], first)
        self.assertEqual(self.state()["line"], line, "the arrows on a card leave the view alone")
        press(Keys.ARROW_UP)
        self.assertEqual(focused()[0], "input")
        press(Keys.ARROW_DOWN, Keys.ARROW_RIGHT)
        self.echoes.append((self.lines_written(), "2"))
        press(Keys.ENTER)
        self.settled("waiting")
        self.assertEqual(focused()[0], "input", "the focus waits for the next choice")
        press(Keys.ARROW_DOWN)
        self.assertEqual(focused()[0], "hand-2")
        press(Keys.ESCAPE)
        self.assertEqual(focused()[0], "input")
        self.assert_shows_the_trace_so_far(where="player 2 asked, after a choice made with the keys")

    def test_no_key_on_a_card_or_in_the_field_drops_the_focus(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        focused = lambda: self.driver.execute_script(
            "const e = document.activeElement; return [e.closest('ol') ? e.closest('ol').id : e.id,"
            " e.dataset.position || ''];")
        press = lambda *keys: ActionChains(self.driver).send_keys(*keys).perform()
        self.deal("9")
        self.settled("waiting")
        field = self.by_id("input")
        line = self.state()["line"]
        field.click()
        press(Keys.ARROW_DOWN, Keys.END)
        self.assertEqual(focused(), ["hand-1", "6"])
        press(Keys.HOME)
        self.assertEqual(focused(), ["hand-1", "1"])
        self.assertEqual(self.state()["line"], line, "Home and End on a card leave the view alone")
        press(Keys.PAGE_UP)
        self.assertEqual(focused(), ["hand-1", "1"], "Page Up on a card scrolls the drawing only")
        press("r")
        self.assertEqual(focused()[0], "input", "R replays from the first line, before any card")
        self.by_id("last").click()
        self.settled("waiting")
        # An Enter that ends a Hangul syllable belongs to the input method.
        field.click()
        field.send_keys("2")
        self.driver.execute_script("arguments[0].dispatchEvent(new KeyboardEvent('keydown', "
                                   "{key: 'Enter', isComposing: true, bubbles: true}));", field)
        self.assertEqual(field.get_attribute("value"), "2")
        self.assertNotIn("input=", self.driver.execute_script("return location.hash"), "nothing was sent")
        field.clear()
        field.click()
        press(Keys.ARROW_DOWN, Keys.ENTER)
        self.settled("waiting")
        press(Keys.ARROW_DOWN, Keys.ENTER)
        self.settled("ended")
        self.assertEqual(focused()[0], "save", "the game ended from the keyboard")

    def test_a_new_deal_can_be_watched_step_by_step(self):
        from selenium.webdriver.support.ui import Select, WebDriverWait
        self.deal("9")
        self.settled("waiting")
        self.by_id("input").send_keys("r")
        self.assertEqual(self.by_id("replay").get_attribute("data-replay"), "off", "R in the field is typed")
        self.driver.execute_script(WATCH_SHOWN_LINES)
        Select(self.by_id("replay-pace")).select_by_value("30")
        self.by_id("replay").click()
        self.assertEqual(self.by_id("follow").get_attribute("aria-pressed"), "false")
        WebDriverWait(self.driver, PATIENCE).until(
            lambda driver: self.by_id("replay").get_attribute("data-replay") == "off")
        shown = self.driver.execute_script("return window.shownLines")
        lines = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#trace li'), (item) => item.dataset.line)")
        self.assertEqual(shown, lines)
        self.assertEqual(self.by_id("hand-1").get_attribute("data-choose"), "open")
        self.assertIn("click a card of player 1's hand", self.by_id("game-note").text)

    def test_every_width_keeps_the_drawing_readable_and_nothing_sideways(self):
        self.deal("9")
        self.settled("waiting")
        measured = {}
        for width, height in WIDTHS:
            self.set_size((width, height))
            self.driver.execute_async_script(
                "requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
            measured[width] = self.driver.execute_script(MEASURE)
        for width, shown in measured.items():
            with self.subTest(width=width):
                self.assertGreaterEqual(shown["smallestText"], measured[1366]["smallestText"] - 0.5, shown)
                self.assertGreaterEqual(shown["setColumns"], 5, shown)
                self.assertLessEqual(shown["sideways"], 0, shown)
                self.assertGreaterEqual(shown["traceWidth"], 250, shown)
                self.assertGreaterEqual(shown["stateWidth"], 300, shown)
                self.assertLessEqual(shown["drawingRight"], shown["stateRight"], "the drawing is clipped")
                self.assertFalse(shown["positionClipped"], shown)
        # A phone's panes take the height there is: the trace shows eight
        # lines and more, and the drawing reaches the window's foot.
        phone = measured[360]
        self.assertGreaterEqual(phone["traceHeight"], 120, phone)
        self.assertGreaterEqual(phone["stateBottom"], phone["height"] - 24, phone)
        # The wide screen draws the stack in more columns than 1366 px does.
        self.assertGreater(measured[1920]["drawingRight"] - measured[1366]["drawingRight"], 200)

    def test_a_phone_s_closed_code_button_covers_nothing(self):
        # Neither the trace, the console nor the drawing, scrolled anywhere,
        # stands under it: with the console shown and before it is, and the
        # drawing's note holds its own text rather than spill it.
        read = """const done = arguments[0];
          requestAnimationFrame(() => requestAnimationFrame(() => {
            const box = (element) => element.getBoundingClientRect().toJSON();
            const note = document.getElementById("focus-note");
            done({button: box(document.getElementById("code-toggle")),
                  panes: Array.from(document.querySelectorAll("section.trace, #console:not([hidden]), #state"),
                                    (pane) => [pane.id || pane.className, box(pane)]),
                  noteSpills: note.scrollHeight - note.clientHeight});
          }));"""
        clear = lambda a, b: a["bottom"] <= b["top"] or a["top"] >= b["bottom"] or \
            a["right"] <= b["left"] or a["left"] >= b["right"]
        for size in ((360, 740), (390, 844)):
            for language in ("en", "ko"):
                self.set_size(size)
                self.deal("9", f"&lang={language}")
                self.settled("waiting")
                for where in ("asked", "first line"):
                    if where == "first line":
                        self.by_id("first").click()
                    shown = self.driver.execute_async_script(read)
                    with self.subTest(size=size, language=language, where=where):
                        self.assertGreater(shown["button"]["height"], 0)
                        self.assertEqual([name for name, pane in shown["panes"]
                                          if not clear(shown["button"], pane)], [])
                        self.assertLessEqual(shown["noteSpills"], 0)

    # Where the tip of each element with one stands: a heading's tip must
    # stand clear of its row of cards as well.
    TIP_PLACED = """
        const element = arguments[0];
        const tip = document.getElementById("page-tip");
        const box = tip.getBoundingClientRect();
        const clearOf = (other) => {
          const under = other.getBoundingClientRect();
          return box.bottom <= under.top || box.top >= under.bottom ||
            box.right <= under.left || box.left >= under.right;
        };
        const explained = [element].concat(element.tagName === "H3" ? [element.nextElementSibling] : []);
        // What the learner must see while reading a tip: the field, the
        // note, the hand asked about and the saved note, where shown and
        // apart from what the tip explains.
        const kept = [document.getElementById("input"), document.getElementById("game-note"),
                      document.getElementById("saved"), document.querySelector('.cards[data-choose="open"]')]
          .filter((other) => other && other.getBoundingClientRect().height > 0 &&
                  explained.every((one) => {
                    const a = one.getBoundingClientRect(), b = other.getBoundingClientRect();
                    return a.bottom <= b.top || a.top >= b.bottom || a.right <= b.left || a.left >= b.right;
                  }));
        return {shown: !tip.hidden, text: tip.textContent, tip: element.dataset.tip,
                described: (element.getAttribute("aria-describedby") || "").split(" ").includes(tip.id),
                inside: box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight,
                clear: explained.every(clearOf),
                covers: kept.filter((other) => !clearOf(other)).map((other) => other.id || other.className)};"""

    def test_every_tooltip_fits_the_window_beside_what_it_explains(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.by import By
        self.deal("9")
        self.settled("waiting")
        # The saved note too is to stay in sight.
        self.by_id("save").click()
        for language in ("en", "ko"):
            if language == "ko":
                self.driver.find_element(By.CSS_SELECTOR, '[data-language="ko"]').click()
            for width, height in WIDTHS:
                self.set_size((width, height))
                elements = [element for element in self.driver.find_elements(By.CSS_SELECTOR, "[data-tip]")
                            if element.is_displayed()]
                self.assertGreaterEqual(len(elements), 14 if width > 760 else 12)
                for element in elements:
                    ActionChains(self.driver).move_to_element(element).perform()
                    placed = self.driver.execute_script(self.TIP_PLACED, element)
                    with self.subTest(language=language, width=width, tip=placed["tip"]):
                        self.assertTrue(placed["shown"] and placed["described"], placed)
                        self.assertEqual(placed["text"], placed["tip"])
                        self.assertTrue(placed["inside"], placed)
                        self.assertTrue(placed["clear"], placed)
                        self.assertEqual(placed["covers"], [], placed)

    def test_the_input_fields_hint_fits_it_at_every_width(self):
        room = """
        const field = document.getElementById("input");
        const style = getComputedStyle(field);
        const context = document.createElement("canvas").getContext("2d");
        context.font = style.font;
        return [context.measureText(field.placeholder).width,
                field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)];"""
        for language in ("en", "ko"):
            for width, height in WIDTHS:
                with self.subTest(language=language, width=width):
                    self.set_size((width, height))
                    self.deal("9", f"&lang={language}")
                    self.settled("waiting")
                    hint, space = self.driver.execute_script(room)
                    self.assertLessEqual(hint, space)

    def test_the_keyboard_shows_a_terms_tip_and_escape_hides_it(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        self.deal("9")
        self.settled("waiting")
        tip = self.by_id("page-tip")
        self.driver.execute_script("document.getElementById('state').focus()")
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(self.driver.switch_to.active_element.text, "Set")
        self.assertTrue(tip.is_displayed())
        self.assertTrue(tip.text.startswith("m_cards: "), tip.text)
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        self.assertFalse(tip.is_displayed())
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(self.driver.switch_to.active_element.text, "Hand")
        self.assertTrue(tip.text.startswith("m_hand: "), tip.text)
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertFalse(tip.is_displayed(), "a card has no tip")

    def test_what_was_typed_shows_at_the_console_as_typed(self):
        self.deal("5")
        self.settled("waiting")
        self.type_line("x y")
        self.settled("waiting")
        self.type_line("3")
        self.settled("waiting")
        typed = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#dialogue li.typed'), (item) => item.textContent)")
        self.assertEqual(typed, ["x y", "3"])
        self.assert_shows_the_trace_so_far(where="after a rejected word and a choice")

    CONSOLE = """return Array.from(document.querySelectorAll("#dialogue li"),
        (item) => (item.classList.contains("typed") ? "typed: " : "") + item.textContent);"""

    def test_the_console_echoes_each_line_once_where_it_was_typed(self):
        asked = [prompt(1), POSITIONS]
        rejected = "1 rejected: 잘못된 입력입니다. 1부터 6 사이의 숫자를 입력하세요."
        chose = "Player 1's choice is read; the game writes an empty line."
        then_player_2 = [chose, prompt(2), POSITIONS]
        # (what is typed, line by line, at each prompt; or an address's
        # input; the console at the end, the result line left out)
        cases = [
            (["2 5"], None, asked + ["typed: 2 5"] + then_player_2),
            (["abc", "2", "5"], None,
             asked + ["typed: abc", rejected, "typed: 2"] + then_player_2 + ["typed: 5"]),
            (None, "abc%0A2%0A5%0A",
             asked + ["typed: abc", rejected, "typed: 2"] + then_player_2 + ["typed: 5"]),
            (None, "%00%0A1%C2%A02%09%7F%0D%0A3 4%0A",
             asked + ["typed: \u2400", rejected, "typed: 1\u237d2\u2409\u2421\u240d", rejected,
                      "typed: 3 4"] + then_player_2),
        ]
        for lines, address, console in cases:
            with self.subTest(typed=lines or address):
                self.deal("9", f"&input={address}" if address else "")
                for line in lines or []:
                    self.settled("waiting")
                    self.type_line(line)
                self.settled("ended")
                shown = self.driver.execute_script(self.CONSOLE)
                self.assertEqual(shown[:-1], console)
                self.assertTrue(RESULT.match(shown[-1]), shown[-1])

    def test_a_bad_seed_is_refused_out_loud_and_nothing_is_dealt(self):
        self.deal("3")
        self.settled("waiting")
        for bad in ["-1", "", "0x10", "1" * 50, " 7", "7 ", "18446744073709551616", "abc"]:
            with self.subTest(seed=bad):
                self.assertEqual(run([GAME, "--seed", bad], b"")[0], 2, "the console refuses it too")
                shown = BoundaryTest.deal_from_field(self, bad)
                self.assertEqual(shown["command"], "cardgame --seed 3")
                self.assertEqual(shown["hash"].split("&")[0], "#seed=3")
                self.assertIn("is no seed", self.by_id("seed-error").text)
                self.assertEqual(self.by_id("seed").get_attribute("value"), "3")
                self.assertEqual(self.by_id("seed").get_attribute("aria-invalid"), "true")
        self.save()
        self.assertEqual(self.by_id("saved").text, "Saved as cardgame-seed-3.txt, in the browser's downloads.")
        # Leading zeros are taken, as the console takes them.
        self.assertEqual(BoundaryTest.deal_from_field(self, "007")["command"], "cardgame --seed 7")
        self.settled("waiting")
        self.assertEqual(self.by_id("seed").get_attribute("value"), "7")
        self.assertEqual(self.by_id("seed-error").text, "")
        self.assertEqual(POINTER.sub(b"P", self.save()),
                         POINTER.sub(b"P", run([GAME, "--seed", "007"], b"")[1]))

    def test_an_address_changed_in_the_tab_plays_as_one_opened_fresh(self):
        from selenium.webdriver.support.ui import WebDriverWait
        page = f"file://{os.path.abspath(PAGE)}"
        for first, then, state in (("#seed=20261215", "#seed=9&input=abc%0A2%0A", "waiting"),
                                   ("#seed=20261215", "#seed=20261215&input=2%0A5%0A", "ended")):
            with self.subTest(then=then):
                self.deal("20261215")
                self.settled("waiting")
                self.driver.execute_script("window.notReloaded = true; location.hash = arguments[0];",
                                           then)
                WebDriverWait(self.driver, PATIENCE).until(
                    lambda driver: driver.execute_script("return window.notReloaded === undefined"))
                self.settled(state)
                in_the_tab = (self.save(), self.settled_address())
                self.driver.get("about:blank")
                self.driver.get(page + then)
                self.settled(state)
                self.assertEqual(in_the_tab, (self.save(), self.settled_address()))

    def test_a_long_refused_seed_is_shortened_and_leaves_the_line_in_its_pane(self):
        self.set_size((1366, 900))
        self.deal("9")
        self.settled("waiting")
        BoundaryTest.deal_from_field(self, "7" * 5000)
        refusal = self.by_id("seed-error")
        self.assertTrue(refusal.text.startswith('"777777777777… 5,000 digits" is no seed'),
                        refusal.text[:80])
        self.assertEqual(self.state()["offScreen"], [])
        self.assertLess(refusal.size["height"], 60)

    def test_a_bad_seed_in_the_address_deals_nothing(self):
        for address in ["abc", "-1", "18446744073709551616", ""]:
            with self.subTest(address=address):
                self.driver.get("about:blank")
                self.driver.get(f"file://{os.path.abspath(PAGE)}#seed={address}")
                from selenium.webdriver.support.ui import WebDriverWait
                WebDriverWait(self.driver, PATIENCE).until(
                    lambda driver: "is no seed" in self.by_id("seed-error").text)
                self.assertEqual(self.by_id("seed-command").text, "cardgame --seed")
                self.assertFalse(self.by_id("save").is_enabled())
                self.assertNotIn("seed=", self.driver.execute_script("return location.hash"))

    def test_a_reload_replays_the_game_to_the_same_place(self):
        self.deal("9")
        self.settled("waiting")
        self.type_line("abc")
        self.settled("waiting")
        self.choose_by_clicking(1, 2)
        self.settled("waiting")
        address = urllib.parse.parse_qs(self.driver.execute_script("return location.hash")[1:])
        self.assertEqual((address["seed"], address["input"]), (["9"], ["abc\n2\n"]))
        before = self.save()
        self.driver.refresh()
        self.settled("waiting")
        self.assertEqual(self.save(), before)
        self.assertEqual(POINTER.sub(b"P", before),
                         POINTER.sub(b"P", run([GAME, "--seed", "9"], b"abc\n2\n")[1]))
        self.assert_shows_the_trace_so_far(where="after the reload")

    def test_no_serious_accessibility_fault(self):
        for width, height in ((390, 844), (1366, 768)):
            with self.subTest(width=width):
                self.set_size((width, height))
                self.deal("9")
                self.settled("waiting")
                self.assert_accessible(f"the first prompt at {width}")
                self.type_line("1 6")
                self.settled("ended")
                self.assert_accessible(f"the end at {width}")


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
