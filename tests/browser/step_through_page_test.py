"""The step-through page as a learner meets it: opened from a file in headless
Chromium, moved through by keys, buttons and the address, its drawing read
back from the document and held, at every step, against what the trace's
own text says (trace_model.py, which never reads the page's data).

Usage: step_through_page_test.py GAME TRACE_TOOL [TEST_NAME ...]
Skipped, with the marker CTest looks for, when Chromium, its driver or
Selenium is missing; in CI (CI=true) that is a failure instead.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from browser_session import (MARKER, NARROW, PATIENCE, WATCH_SHOWN_LINES, WIDE, BrowserTestCase,
                             main)
from trace_model import TraceModel

GAME, TRACE_TOOL = sys.argv[1:3] if len(sys.argv) >= 3 else ("", "")
# The game built unoptimised with debug information, for runs recorded
# under GDB.
UNOPTIMISED_GAME = os.environ.get("CARDGAME_UNOPTIMISED", "")
# WebDriver's codes for the keys a learner presses.
TAB, HOME, END, LEFT, RIGHT = "\ue004", "\ue011", "\ue010", "\ue012", "\ue014"
UP, DOWN, PAGE_UP, PAGE_DOWN = "\ue013", "\ue015", "\ue00e", "\ue00f"
BUTTONS = ["first", "previous", "next", "last"] + [
    f"{direction}-{kind}" for kind in ("push", "draw", "stage") for direction in ("previous", "next")]

# The runs: game arguments, standard input, and the player whose choice the
# input ended before (0 when the game was decided).
RUNS = {
    "played": (["--seed", "20261215"], "2 5\n", 0),
    "rejected": (["--seed", "7"], "x y\n0\n2\nabc\n9\n5\n", 0),
    "ended-before-2": (["--seed", "5"], "3\n", 2),
    "ended-before-1": (["--seed", "5"], "", 1),
    "ended-after-rejections": (["--seed", "5"], "x y\n", 1),
}

class PageTestCase(BrowserTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.pages, cls.traces, cls.models = {}, {}, {}

    @staticmethod
    def run_game(arguments, words):
        return subprocess.run([GAME] + arguments, input=words.encode(), capture_output=True,
                              timeout=PATIENCE).stdout

    def page(self, name):
        """The page of run `name`, made the first time it is asked for."""
        if name not in self.pages:
            if name == "crlf":
                trace, ended = self.run_game(*RUNS["played"][:2]).replace(b"\n", b"\r\n"), 0
            elif name == "many-rejections":
                trace, ended = self.run_game([], "x\n" * 100000 + "2 5\n"), 0
            else:
                arguments, words, ended = RUNS[name]
                trace = self.run_game(arguments, words)
            page = os.path.join(self.folder, name + ".html")
            with open(page, "wb") as out:
                subprocess.run([TRACE_TOOL, "html"], input=trace, stdout=out, check=True, timeout=PATIENCE)
            self.pages[name] = page
            self.traces[name] = trace.decode("cp949").replace("\r\n", "\n").split("\n")[:-1]
            if name != "many-rejections":
                self.models[name] = TraceModel(self.traces[name], ended)
        return self.pages[name]

    def model(self, name):
        self.page(name)
        return self.models[name]

    def trace(self, name):
        self.page(name)
        return self.traces[name]

    def open(self, name, address=""):
        # Only a new document reads the address afresh: the same page with
        # another address would just move.
        self.driver.get("about:blank")
        self.driver.get("file://" + self.page(name) + address)
        self.driver.get_log("browser")

    def press(self, key, times=1):
        from selenium.webdriver.common.action_chains import ActionChains
        actions = ActionChains(self.driver)
        for _ in range(times):
            actions.send_keys(key)
        actions.perform()

    def layouts_of(self, steps):
        """How many times the page shown is laid out while `steps` runs."""
        # Opening lays the page out too, in frames that a busy machine may
        # draw only after the page has loaded: those are not the steps'.
        self.driver.execute_async_script(
            "document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(arguments[0])));")

        def layouts():
            metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            return next(entry["value"] for entry in metrics if entry["name"] == "LayoutCount")

        self.driver.execute_cdp_cmd("Performance.enable", {})
        before = layouts()
        steps()
        laid_out = layouts() - before
        self.driver.execute_cdp_cmd("Performance.disable", {})
        return laid_out

    def wait_for_address(self, address):
        """The address follows the line once moving pauses."""
        from selenium.webdriver.support.ui import WebDriverWait
        WebDriverWait(self.driver, PATIENCE).until(lambda driver: driver.execute_script(
            "return location.hash") == address)

    @staticmethod
    def line_label(step):
        return "end" if step.first is None else str(step.first)

    def address_of(self, step):
        return "#line=" + self.line_label(step)

    def position_of(self, name, step):
        last = len(self.trace(name))
        if step.first is None:
            return f"{last} of {last}, then the input ended"
        return f"{step.first} of {last}"

    def code(self):
        """What the pane shows once the frame that scrolls it is drawn."""
        # A fault in reading is reported at once rather than left to the
        # script's patience.
        code = self.driver.execute_async_script(
            "const done = arguments[0];"
            "requestAnimationFrame(() => requestAnimationFrame(() => {"
            "  try { done((() => {" + READ_CODE + "})()); } catch (error) { done({error: String(error)}); }"
            "}));")
        self.assertNotIn("error", code, code.get("error"))
        self.assertEqual(code["misplaced"], [], "marks named, and drawn at, these lines")
        return code

    def assert_shows(self, name, index, shown, where):
        """Everything the page shows at step `index` of run `name`."""
        step = self.model(name).steps[index]
        self.assert_shows_step(step, index, self.line_label(step), self.position_of(name, step),
                               shown, where)


class EveryStepTest(PageTestCase):
    """Every step of every run, walked with the keys and opened by its
    address, against the model of the trace's text."""

    def walk(self, name, size, backwards=False):
        self.set_size(size)
        steps = self.model(name).steps
        order = list(range(len(steps)))
        if backwards:
            order.reverse()
        self.open(name, self.address_of(steps[order[0]]))
        for index in order:
            shown = self.state(None if index == order[0] else ("ArrowLeft" if backwards else "ArrowRight"))
            where = f"{name} at {size[0]}x{size[1]}, step {index + 1} (line {self.line_label(steps[index])})"
            self.assert_shows(name, index, shown, where)
            self.assertEqual(shown["offScreen"], [], f"{where}: not on screen")
        self.press(LEFT if backwards else RIGHT)
        self.wait_for_address(self.address_of(steps[order[-1]]))
        self.assert_no_console_errors()

    def open_each_by_address(self, name):
        self.page(name)
        steps = self.model(name).steps
        self.open(name, self.address_of(steps[-1]))
        for index, step in enumerate(steps):
            shown = self.state(address=self.address_of(step))
            self.assert_shows(name, index, shown, f"{name} opened at {self.address_of(step)}")
            self.assertEqual(shown["hash"], self.address_of(step))

    def test_played_wide(self):
        self.walk("played", WIDE)

    def test_played_narrow(self):
        self.walk("played", NARROW)

    def test_played_backwards(self):
        self.walk("played", WIDE, backwards=True)

    def test_played_by_address(self):
        self.open_each_by_address("played")

    def test_rejected(self):
        self.walk("rejected", WIDE)

    def test_rejected_by_address(self):
        self.open_each_by_address("rejected")

    def test_ended_before_player_2(self):
        self.walk("ended-before-2", WIDE)

    def test_ended_before_player_1_narrow(self):
        self.walk("ended-before-1", NARROW)

    def test_ended_after_rejections(self):
        self.walk("ended-after-rejections", WIDE)

    def test_ended_after_rejections_by_address(self):
        self.open_each_by_address("ended-after-rejections")


class MovingTest(PageTestCase):
    """The keys, the buttons and the address, at the ends and between."""

    def assert_at(self, name, index):
        shown = self.state()
        step = self.model(name).steps[index]
        self.assertEqual((shown["line"], shown["currentCount"]), (self.line_label(step), 1))
        return shown

    def test_keys_stop_at_both_ends_and_the_address_follows(self):
        for name in ("played", "ended-before-2"):
            with self.subTest(run=name):
                last = len(self.model(name).steps) - 1
                self.open(name, "#line=1")
                self.press(LEFT, 2)
                self.assert_at(name, 0)
                self.press(RIGHT, 20)
                self.press(LEFT, 5)
                self.assert_at(name, 15)
                self.wait_for_address("#line=16")
                self.press(END)
                self.press(RIGHT, 3)
                self.assert_at(name, last)
                self.wait_for_address(self.address_of(self.model(name).steps[last]))
                self.press(HOME)
                self.assert_at(name, 0)
                self.wait_for_address("#line=1")
                self.assert_no_console_errors()

    def test_the_address_names_the_line_shown_before_it_can_be_read(self):
        # The page's clock is stopped, so that every move after the first
        # falls within the pause between two rewrites, however slow the
        # machine, and waits for it.
        moves_then = """
            const [leaving] = arguments;
            const stopped = performance.now() + 1e6;
            performance.now = () => stopped;
            const press = (key, options) => document.body.dispatchEvent(
              new KeyboardEvent("keydown", Object.assign({key, bubbles: true}, options)));
            press("ArrowRight");
            const afterOne = location.hash;
            for (let i = 0; i < 4; i += 1) press("ArrowRight");
            const whileMoving = location.hash;
            ({f5: () => press("F5"), bookmark: () => press("d", {ctrlKey: true}),
              blur: () => window.dispatchEvent(new Event("blur")),
              pointer: () => document.documentElement.dispatchEvent(new MouseEvent("mouseleave")),
            })[leaving]();
            return [afterOne, whileMoving, location.hash];"""
        steps = self.model("played").steps
        start = 100
        for leaving in ("f5", "bookmark", "blur", "pointer"):
            with self.subTest(leaving=leaving):
                self.open("played", self.address_of(steps[start]))
                self.wait_for_address(self.address_of(steps[start]))
                self.assertEqual(self.driver.execute_script(moves_then, leaving),
                                 [self.address_of(steps[start + 1])] * 2 +
                                 [self.address_of(steps[start + 5])])
                self.assert_at("played", start + 5)

    def test_up_and_down_move_a_line_and_the_page_keys_a_pane_of_lines(self):
        for size in (NARROW, WIDE):
            with self.subTest(size=size):
                self.set_size(size)
                self.open("played", "#line=100")
                self.press(DOWN, 3)
                self.press(UP)
                self.assertEqual(self.state()["line"], "102")
                pane = self.driver.execute_script("""
                    const pane = document.querySelector("section.trace");
                    const line = document.querySelector('#trace [aria-current="step"]');
                    return Math.floor(pane.clientHeight / line.getBoundingClientRect().height) - 1;""")
                self.assertGreater(pane, 5)
                self.press(PAGE_DOWN)
                shown = self.state()
                self.assertEqual(shown["line"], str(102 + pane))
                self.assertEqual(shown["offScreen"], [])
                self.press(PAGE_UP, 2)
                self.assertEqual(self.state()["line"], str(102 - pane))
                self.press(PAGE_DOWN, 100)
                self.assertEqual(self.state()["line"], str(len(self.trace("played"))))
                # In the drawing's pane the keys scroll it, as in any pane.
                self.driver.execute_script("document.getElementById('state').focus()")
                self.press(PAGE_UP)
                self.assertEqual(self.state()["line"], str(len(self.trace("played"))))

    def test_an_address_naming_no_line_is_put_right(self):
        last_line = len(self.trace("played"))
        cases = [("#line=999", -1, f"#line={last_line}"), ("#line=-1", 0, "#line=1"),
                 ("#line=0", 0, "#line=1"), ("#line=abc", 0, "#line=1")]
        for start in ("#line=1", f"#line={last_line}"):
            for address, index, corrected in cases:
                with self.subTest(start=start, address=address):
                    self.open("played", start)
                    self.state(address=address)
                    self.assert_at("played", index)
                    self.assertEqual(self.driver.execute_script("return location.hash"), corrected)
        self.open("ended-before-2", "#line=999")
        self.assert_at("ended-before-2", -2)
        self.assertEqual(self.driver.execute_script("return location.hash"), f"#line={len(self.trace('ended-before-2'))}")

    def expected_target(self, steps, index, button):
        def search(direction, matches):
            at = index + direction
            while 0 <= at < len(steps):
                if matches(steps[at]):
                    return at
                at += direction
            return index

        def is_stage(step):
            if step.kind in ("startUp", "listingHeading", "handHeading", "prompt", "result", "inputEnded"):
                return True
            first_of = {"cardMade": "Card 1 of 25 of player 1's", "handSlotMade": "hand slot 1 of",
                        "push": "push 1 of", "drawTop": "draw 1 of"}
            return step.kind in first_of and first_of[step.kind] in step.sentence

        kinds = {"push": lambda step: step.kind == "push", "draw": lambda step: step.kind == "drawTop",
                 "stage": is_stage}
        simple = {"first": 0, "previous": max(0, index - 1), "next": min(len(steps) - 1, index + 1),
                  "last": len(steps) - 1}
        if button in simple:
            return simple[button]
        direction, kind = button.split("-")
        return search(-1 if direction == "previous" else 1, kinds[kind])

    def line_after_click(self, index, button):
        """The line shown after `button` is pressed at step `index`."""
        return self.driver.execute_script("""
            const [index, button] = arguments;
            const slider = document.getElementById("slider");
            slider.value = String(index);
            slider.dispatchEvent(new Event("input"));
            document.getElementById(button).click();
            const current = document.querySelectorAll('#trace [aria-current="step"]');
            return current.length === 1 ? current[0].dataset.line : `${current.length} current lines`;""",
            index, button)

    def test_every_button_from_every_kind_of_line(self):
        seen = set()
        for name in ("played", "rejected", "ended-before-2"):
            self.open(name, "#line=1")
            steps = self.model(name).steps
            # One line of each kind, and the ends.
            starts = {0, len(steps) - 1}
            for index, step in enumerate(steps):
                if step.kind not in seen:
                    seen.add(step.kind)
                    starts.add(index)
            for index in sorted(starts):
                for button in BUTTONS:
                    with self.subTest(run=name, start=self.line_label(steps[index]), button=button):
                        target = self.expected_target(steps, index, button)
                        self.assertEqual(self.line_after_click(index, button), self.line_label(steps[target]))
        self.assert_no_console_errors()

    def test_each_button_answers_a_real_click(self):
        self.open("played", "#line=120")
        steps = self.model("played").steps
        for button in BUTTONS:
            with self.subTest(button=button):
                index = int(self.state()["slider"])
                self.by_id(button).click()
                self.assert_at("played", self.expected_target(steps, index, button))

    def test_the_slider_and_a_click_on_a_line(self):
        self.open("played", "#line=1")
        self.driver.execute_script("""
            const slider = document.getElementById("slider");
            slider.value = "3";
            slider.dispatchEvent(new Event("input"));""")
        self.assert_at("played", 3)
        self.driver.execute_script("document.querySelector('#trace li[data-line=\"40\"]').click()")
        self.assert_at("played", 39)


    def test_stepping_down_scrolls_the_trace_no_more_than_it_must(self):
        # Past the pane's last line, each step brings the new line in at
        # the bottom rather than to the top.
        self.open("played", "#line=1")
        for presses in (60, 1, 1):
            self.press(RIGHT, presses)
            gap = self.driver.execute_async_script("""
                const done = arguments[0];
                requestAnimationFrame(() => requestAnimationFrame(() => {
                  const line = document.querySelector('#trace [aria-current="step"]');
                  const pane = line.closest(".trace");
                  const box = line.getBoundingClientRect();
                  const frame = pane.getBoundingClientRect();
                  const bottom = frame.top + pane.clientTop + pane.clientHeight;
                  done({below: bottom - box.bottom, height: box.height, scrolled: pane.scrollTop});
                }));""")
            self.assertGreater(gap["scrolled"], 0)
            self.assertGreaterEqual(gap["below"], 0, gap)
            self.assertLessEqual(gap["below"], gap["height"], gap)

    def test_a_step_that_grows_while_shown_is_shown_anew(self):
        # More rejected words arrive while the reader stays on the run of
        # rejections: the line and its sentence say how many there are now.
        self.open("rejected", "#line=1")
        shown = self.driver.execute_script("""
            const steps = JSON.parse(document.getElementById("trace-data").textContent);
            const at = steps.findIndex((step) => step.k === "rejections");
            const grown = steps.slice(0, at + 1);
            const fewer = grown.map((step) => Object.assign({}, step));
            Object.assign(fewer[at], {count: 1, n: 2});
            StepThrough.update(fewer);
            StepThrough.go(at);
            const before = document.getElementById("step-description").textContent;
            StepThrough.update(grown);
            const current = document.querySelectorAll('#trace [aria-current="step"]');
            return {index: StepThrough.shownIndex(), at, count: grown[at].count,
                    current: current.length === 1 ? current[0].textContent : null, before,
                    sentence: document.getElementById("step-description").textContent};""")
        self.assertEqual(shown["index"], shown["at"])
        self.assertIn(f"\u00d7 {shown['count']}", shown["current"] or "")
        self.assertNotEqual(shown["sentence"], shown["before"])


class ReadingTest(PageTestCase):
    """What a learner reads: Korean, the legend, the tooltips, the layout at
    both sizes and in both colour schemes, and the page without JavaScript."""

    def test_korean_reads_as_korean(self):
        self.open("played", "#line=1")
        text = self.by_id("trace").text
        self.assertIn("[player 1]은 한 장의 카드를 선택하세요", text)
        self.assertIn("플레이어2의 6장의 카드 리스트 목록", text)

    def test_trace_lines_do_not_wrap_wide_and_cards_do_not_break_narrow(self):
        self.open("played", "#line=240")
        heights = self.driver.execute_script("""
            return Array.from(document.querySelectorAll('#trace li'), (e) => e.getBoundingClientRect().height)""")
        self.assertLessEqual(max(heights), min(heights) + 0.5)
        self.set_size(NARROW)
        self.open("played", "#line=240")
        heights = self.driver.execute_script("""
            return Array.from(document.querySelectorAll('#player-1 .card'), (e) => e.getBoundingClientRect().height)""")
        self.assertGreater(len(heights), 25)
        self.assertLessEqual(max(heights), min(heights) + 0.5)

    def test_fits_a_phone_and_follows_the_dark_scheme(self):
        backgrounds = {}
        for dark in (True, False):
            self.set_size(NARROW, dark)
            self.open("played", "#line=170")
            widths = self.driver.execute_script(
                "return [document.documentElement.scrollWidth, window.innerWidth]")
            self.assertLessEqual(widths[0], widths[1])
            self.assertEqual(self.state()["offScreen"], [])
            self.assertIn("Showing player 1", self.by_id("focus-note").text)
            self.assertFalse(self.by_id("player-2").is_displayed())
            backgrounds[dark] = self.driver.execute_script(
                "return getComputedStyle(document.body).backgroundColor")
        self.assertNotEqual(backgrounds[True], backgrounds[False])

    def test_a_narrow_window_with_scroll_bars_keeps_the_line_clear_of_them(self):
        # Opened afresh, a line whose neighbours are wider than the window is
        # not left under the sideways scroll bar they bring.
        self.set_size(NARROW, phone=False)
        for line in ("161", "170", "245"):
            self.open("played", f"#line={line}")
            self.assertEqual(self.state()["offScreen"], [], f"line {line}")

    def test_a_new_window_size_keeps_the_line_in_sight(self):
        from selenium.common.exceptions import TimeoutException
        from selenium.webdriver.support.ui import WebDriverWait
        self.set_size(WIDE)
        self.open("played", "#line=150")
        self.set_size(NARROW, phone=False)
        try:
            WebDriverWait(self.driver, PATIENCE).until(lambda driver: self.state()["offScreen"] == [])
        except TimeoutException:
            self.fail(f"out of sight after the resize: {self.state()['offScreen']}")
        self.assertEqual(self.state()["line"], "150")

    def test_the_legend_names_every_mark(self):
        self.open("played", "#line=157")
        legend = self.driver.execute_script("""
            const legend = document.querySelector(".legend");
            legend.open = true;
            return legend.textContent""")
        for words in ("what this line shows or changes", "nothing printed", "freed memory",
                      "no line has shown yet", "number 0, type 0", "chose", "m_top", "nodeNext",
                      "the stack's own member",
                      "attacks first / attacks second"):
            self.assertIn(words, legend)

    def test_tooltips_show_on_keyboard_focus(self):
        self.open("played", "#line=1")
        self.press(TAB)
        self.assertEqual(self.driver.execute_script(
            "return [document.activeElement.tagName, getComputedStyle(document.activeElement).outlineStyle]"),
            ["SUMMARY", "solid"])
        self.press(TAB)
        tip = self.by_id("page-tip")
        focused = self.driver.execute_script("""
            const e = document.activeElement;
            return [e.tagName, getComputedStyle(e).outlineStyle, e.dataset.tip]""")
        self.assertEqual(focused[0], "BUTTON")
        self.assertNotEqual(focused[1], "none")
        self.assertTrue(tip.is_displayed())
        self.assertEqual(tip.text, focused[2])
        self.driver.execute_script("document.getElementById('next').focus()")
        self.press(TAB, 6)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "stage-term")
        self.assertIn("A stage is where one part of the run begins", tip.text)

    def test_without_javascript_the_page_says_why_it_is_blank(self):
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            self.open("played")
            text = self.driver.find_element("css selector", "body").text
        finally:
            self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})
        self.assertIn("needs JavaScript", text)
        self.assertIn("cardgame-trace text FILE", text)

    def test_no_request_leaves_the_page(self):
        self.driver.get_log("performance")
        self.open("played", "#line=100")
        self.assert_titled("A card game's trace, step by step")
        self.press(RIGHT, 3)
        self.assert_no_request_but(self.page("played"))
        self.assert_no_console_errors()

    def test_a_crlf_copy_and_a_hundred_thousand_rejections_open_and_step(self):
        self.open("crlf", "#line=157")
        self.assert_shows("crlf", 156, self.state(), "the CRLF copy at line 157")
        self.open("many-rejections", "#line=100000")
        self.press(END)
        self.press(LEFT, 3)
        self.press(RIGHT, 3)
        self.assertIn("100000 rejected", self.by_id("dialogue").text)
        self.assert_no_console_errors()
        self.assertLess(os.path.getsize(self.page("many-rejections")), 2 << 20)
        self.assertLess(os.path.getsize(self.page("played")), 256 << 10)

    def test_no_serious_accessibility_fault(self):
        last = len(self.trace("played"))
        for size in ((390, 844), (1366, 768)):
            for line in (1, last):
                with self.subTest(size=size, line=line):
                    self.set_size(size)
                    self.open("played", f"#line={line}")
                    self.assert_accessible(f"line {line} at {size[0]}")

    def test_the_page_names_the_file_it_was_made_from(self):
        # A file's name is anyone's text: it stays text in the page.
        name = os.path.join(self.folder, "<b>class & 'run'.txt")
        with open(name, "wb") as trace:
            trace.write(self.run_game(*RUNS["played"][:2]))
        page = os.path.join(self.folder, "named.html")
        with open(page, "wb") as out:
            subprocess.run([TRACE_TOOL, "html", name], stdout=out, check=True, timeout=PATIENCE)
        self.driver.get("file://" + page)
        self.assert_titled(f"A card game's trace, step by step: {name}")

    def test_stepping_through_every_line_lays_the_page_out_once(self):
        # A step writes what it changed and reads the layout only in the
        # next frame, so that a burst of steps lays the page out once,
        # however long the trace: counted, not timed, so that a busy
        # machine gives the same verdict.
        self.open("played", "#line=1")
        lines = len(self.trace("played"))
        laid_out = self.layouts_of(lambda: self.driver.execute_script("""
            const next = document.getElementById("next");
            for (let i = 1; i < arguments[0]; i += 1) { next.click(); }""", lines))
        self.assertEqual(self.state()["line"], str(lines))
        self.assertLessEqual(laid_out, 3, f"{lines - 1} steps laid the page out {laid_out} times")

# The code pane as the page shows it: the file, the statements marked in
# it, the call stack with its words, and whether the line chosen is in
# sight and the step shown is the one the pane follows.
READ_CODE = """
const byId = (id) => document.getElementById(id);
const code = byId("code-view");
const text = code.querySelector(".code-file[data-shown] .code-text");
const fileLines = text ? text.textContent.split("\\n") : [];
const marked = (how) => Array.from(code.querySelectorAll(`.code-mark.${how}`),
  (bar) => [Number(bar.dataset.line), fileLines[Number(bar.dataset.line) - 1].trim()])
  .sort((a, b) => a[0] - b[0]);
// A mark drawn over another line than the one it names, where it is drawn.
const lineHeight = text ? parseFloat(getComputedStyle(text).lineHeight) : 0;
const misplaced = Array.from(code.querySelectorAll(".code-mark:not(.unused)"))
  .filter((bar) => bar.getClientRects().length > 0)
  .map((bar) => [Number(bar.dataset.line),
                 Math.round((bar.getBoundingClientRect().top - text.getBoundingClientRect().top) / lineHeight) + 1])
  .filter(([named, drawn]) => named !== drawn);
const view = code.getBoundingClientRect();
const chosen = code.querySelector(".code-mark.chosen-frame");
const box = chosen ? chosen.getBoundingClientRect() : null;
const current = document.querySelector('#trace [aria-current="step"]');
const steps = JSON.parse(byId("trace-data").textContent);
return {
  open: byId("code").dataset.open === "true",
  file: code.dataset.file || "",
  heading: byId("code-file-name").textContent,
  wrote: marked("wrote"), begun: marked("begun"), silent: marked("silent"), chosen: marked("chosen-frame"),
  frames: Array.from(byId("call-stack").children).filter((item) => !item.hidden)
    .map((item) => Array.from(item.querySelectorAll("code, span"), (part) => part.textContent)),
  note: byId("code-note").textContent,
  currentFrames: Array.from(byId("call-stack").querySelectorAll('button[aria-current="true"]'),
    (button) => Number(button.dataset.depth)),
  chosenInSight: !!box && box.top >= view.top - 1 && box.bottom <= view.bottom + 1,
  // Whole lines of the file shown above and below the frame chosen, and
  // how many the file has around it.
  chosenContext: box ? [Math.floor((box.top - view.top + 1) / lineHeight), Math.floor((view.bottom - box.bottom + 1) / lineHeight),
                        Number(chosen.dataset.line) - 1, fileLines.length - Number(chosen.dataset.line)] : null,
  follows: byId("code").dataset.chain === String(steps[Number(current.dataset.index)].x),
  sideways: document.documentElement.scrollWidth - innerWidth,
  misplaced,
  // The marked lines of the file shown that its view does not hold whole.
  outOfView: Array.from(code.querySelectorAll(".code-mark:not(.unused)"))
    .filter((bar) => { const at = bar.getBoundingClientRect(); return at.top < view.top - 1 || at.bottom > view.bottom + 1; })
    .map((bar) => Number(bar.dataset.line)),
  // The view's height as the step foresaw it, and as laid out.
  heights: [Number(code.dataset.foreseenHeight), code.clientHeight],
  // The excerpted marked lines, file by file.
  others: Array.from(document.querySelectorAll("#code-others .code-excerpt"), (block) => [block.dataset.file,
    Array.from(block.querySelectorAll(".code-excerpt-line"), (row) =>
      [Number(row.dataset.line), row.className.replace("code-excerpt-line", "").trim()])]),
};
"""


class CodePaneTest(PageTestCase):
    """The game's code beside the line: the statement that wrote it, the
    calls that led there with the loop's count, and what ran unprinted,
    as a learner steps to a push, a draw's copies, a hand row and the
    result, in English and Korean, on a desktop and a phone."""

    def line_of(self, kind, player, nth):
        steps = [step for step in self.model("played").steps if step.kind == kind and step.player == player]
        return steps[nth].first

    def open_line(self, line, language="en"):
        self.open("played", f"#line={line}&lang={language}")
        return self.code()

    def functions(self, code):
        return [frame[0] for frame in code["frames"]]

    def assert_places_name_their_lines(self, code):
        for function, _, place in code["frames"]:
            self.assertRegex(place, r"^src/\w+\.(cpp|h):[1-9][0-9]*$", function)
        self.assertEqual(code["frames"][0][2], f"{code['file']}:{code['wrote'][0][0]}")
        self.assertTrue(code["chosenInSight"], code)
        self.assertTrue(code["follows"])

    def test_a_push_names_the_stack_and_the_loop(self):
        code = self.open_line(self.line_of("push", 1, 6))
        self.assertTrue(code["open"])
        self.assertEqual(code["file"], "src/CDeck.cpp")
        self.assertEqual(code["heading"], "src/CDeck.cpp")
        self.assertEqual([text for _, text in code["wrote"]], ["endLine();"])
        self.assertEqual(self.functions(code), ["#0 CDeck<CCard*>::push", "#1 CPlayer::pushCardStack",
                                                "#2 preparePlayer", "#3 CCardGameWorld::cardGameRun",
                                                "#4 main"])
        self.assertEqual(code["frames"][1][1], "push 7 of 25")
        # The push before ends, and this one links its card.
        self.assertEqual([text for _, text in code["silent"]],
                         ["CardPointer oldTop = m_top;", "card->nodeNext = oldTop;", "m_top = card;", "}"])
        self.assert_places_name_their_lines(code)
        self.press(RIGHT)
        self.assertEqual(self.code()["frames"][1][1], "push 8 of 25")

    def test_a_draws_second_copy_and_what_ran_before_it_unprinted(self):
        code = self.open_line(self.line_of("copyReturned", 1, 1))
        self.assertEqual(code["file"], "src/CCard.cpp")
        self.assertIn("CCard(const CCard & copyCard)", code["wrote"][0][1])
        self.assertEqual(self.functions(code)[:4], ["#0 CCard::CCard(const CCard&)", "#1 CDeck<CCard*>::pop",
                                                    "#2 CPlayer::getSixCard", "#3 preparePlayer"])
        self.assertEqual(code["frames"][2][1], "draw 2 of 6")
        self.assertRegex(code["note"], r"Ran since the line before, printing nothing: .*src/CDeck\.cpp:")
        # Without a click, the pop's unlinking and delete stand under the
        # copy constructor, with the return that makes this copy.
        others = dict(code["others"])
        self.assertEqual(list(others)[0], "src/CDeck.cpp")
        self.assertEqual([line for line, how in others["src/CDeck.cpp"] if how == "silent"], [46, 48, 49, 50, 51])
        self.assertIn([53, "calling"], others["src/CDeck.cpp"])
        self.assert_places_name_their_lines(code)
        # The pop that returned the copy, opened from the call stack: its
        # return is the call, and the statements since the first copy are
        # marked as run unprinted.
        self.driver.find_elements("css selector", "#call-stack button")[1].click()
        pop = self.code()
        self.assertEqual(pop["file"], "src/CDeck.cpp")
        self.assertEqual([text for _, text in pop["chosen"]], ["return value_type(drawn);"])
        self.assertEqual([text for _, text in pop["silent"]],
                         ["drawn.nodeNext = nullptr;", "CardPointer oldTop = m_top;",
                          "m_top = oldTop->nodeNext;", "oldTop->nodeNext = nullptr;", "delete oldTop;"])
        self.assertTrue(pop["chosenInSight"])
        self.assertEqual(pop["currentFrames"], [1])
        # The first copy is the local card's, a line above in the same pop.
        self.press(LEFT)
        first = self.code()
        self.assertEqual(first["currentFrames"], [0], "another line shows its own frame first")
        self.driver.find_elements("css selector", "#call-stack button")[1].click()
        self.assertEqual([text for _, text in self.code()["chosen"]], ["value_type drawn(*m_top);"])
        # Before the first copy wrote, only its members were copied.
        self.assertEqual([text.split(",")[0] for _, text in first["silent"]], [": number(copyCard.number)"])

    def test_a_hand_row_and_the_result(self):
        code = self.open_line(self.line_of("handRow", 1, 0))
        self.assertEqual(self.functions(code), ["#0 writeCardRows", "#1 CPlayer::showCard",
                                                "#2 showHandAndAskChoice", "#3 CCardGameWorld::cardGameRun",
                                                "#4 main"])
        self.assertEqual(code["frames"][0][1], "hand card 4 of 6, which begins the next row")
        self.assertEqual(len(code["begun"]), 1)
        self.assertIn("std::printf(", code["begun"][0][1])
        self.assert_places_name_their_lines(code)
        result = self.open_line(self.line_of("result", 0, 0))
        self.assertEqual(self.functions(result), ["#0 writeResult", "#1 CCardGameWorld::cardGameRun", "#2 main"])
        self.driver.find_elements("css selector", "#call-stack button")[1].click()
        self.assertRegex(self.code()["chosen"][0][1], r"writeResult\(korean\.firstLabels\[[01]\]")

    def test_korean_words_around_the_code(self):
        code = self.open_line(self.line_of("push", 2, 6), "ko")
        self.assertEqual(code["frames"][1][1], "쌓기 25번 중 7번째")
        self.assertEqual(self.functions(code)[0], "#0 CDeck<CCard*>::push")
        self.assertIn("출력하지 않고 실행된 문장", code["note"])
        self.assertEqual(self.by_id("code-toggle").text, "이 줄을 출력한 코드")
        draw = self.open_line(self.line_of("copiedOut", 2, 2), "ko")
        self.assertEqual(draw["frames"][2][1], "뽑기 6번 중 3번째")

    def test_a_phone_opens_the_code_over_the_drawing(self):
        self.set_size(NARROW)
        code = self.open_line(self.line_of("copyReturned", 1, 1))
        self.assertFalse(code["open"])
        self.assertTrue(self.by_id("code-toggle").is_displayed())
        self.by_id("code-toggle").click()
        code = self.code()
        self.assertTrue(code["open"])
        self.assertTrue(code["chosenInSight"], code)
        self.assertEqual(code["sideways"], 0)
        self.press(RIGHT, 3)
        code = self.code()
        self.assertTrue(code["follows"])
        self.assertTrue(code["chosenInSight"], code)
        self.assertEqual(code["sideways"], 0)
        self.by_id("code-toggle").click()
        self.assertFalse(self.code()["open"])

    def test_a_phone_s_closed_code_button_covers_nothing_of_the_drawing(self):
        # It sits over the drawing's note, which stays at the drawing's top
        # however far the drawing is scrolled: nothing scrolls under it.
        for size in (NARROW, (360, 740)):
            for language in ("en", "ko"):
                self.set_size(size)
                code = self.open_line(self.line_of("copyReturned", 1, 1), language)
                self.assertFalse(code["open"])
                button, note = self.driver.execute_script("""
                    const state = document.getElementById("state");
                    state.scrollTop = state.scrollHeight;
                    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
                    return [box("code-toggle"), box("focus-note")];""")
                with self.subTest(size=size, language=language):
                    self.assertGreater(note["bottom"] - note["top"], 0)
                    self.assertGreaterEqual(button["top"], note["top"] - 1)
                    self.assertLessEqual(button["bottom"], note["bottom"] + 1)

    def test_what_a_phone_s_drawing_brings_down_into_sight_stands_below_its_note(self):
        # From the drawing scrolled to its end, a draw's copies are higher
        # up: they come into sight under the note the drawing holds.
        self.set_size((360, 740))
        self.open("played", "#line=200")
        self.driver.execute_script("const state = document.getElementById('state'); state.scrollTop = state.scrollHeight;")
        line = self.line_of("copyReturned", 1, 0)
        shown = self.state(address=f"#line={line}")
        self.assertEqual(shown["line"], str(line))
        self.assertNotEqual(shown["marks"], [])
        self.assertEqual(shown["offScreen"], [])

    def test_every_mark_of_another_file_stands_under_the_file_shown(self):
        self.open("rejected", "#line=1")
        steps = self.model("rejected").steps
        code_data = self.driver.execute_script("return JSON.parse(document.getElementById('code-data').textContent)")
        files = [name for name, _ in code_data["files"]]
        for _ in range(len(steps)):
            code = self.code()
            chain = code_data["chains"][int(self.driver.execute_script(
                "return document.getElementById('code').dataset.chain"))]
            shown = code["file"]
            wanted = {}
            for kind, how in (("s", "silent"), ("t", "typed"), ("b", "begun")):
                for place in chain.get(kind, []):
                    _, file, line = code_data["places"][place]
                    if files[file] != shown:
                        wanted.setdefault(files[file], set()).add(line)
            excerpted = {name: {line for line, how in rows if how} for name, rows in code["others"]}
            with self.subTest(line=self.state()["line"]):
                self.assertEqual(set(excerpted) & set(wanted), set(wanted))
                for name, lines in wanted.items():
                    self.assertLessEqual(lines, excerpted[name], name)
            self.press(RIGHT)

    def assert_steps_keep_their_marks_under_the_view(self, size, steps):
        """Steps on `steps` times from the line shown, the code opened: the
        marks the view does not hold stand under it, in excerpts whose
        height was foreseen."""
        if not self.code()["open"]:
            self.by_id("code-toggle").click()
        for _ in range(steps):
            code = self.code()
            excerpted = {name: {line for line, _ in rows} for name, rows in code["others"]}
            with self.subTest(size=size, line=self.state()["line"]):
                self.assertLessEqual(set(code["outOfView"]), excerpted.get(code["file"], set()))
                # Foreseen, the excerpts cost the step no layout of their
                # own; the layout rounds to whole pixels.
                foreseen, laid_out = code["heights"]
                self.assertAlmostEqual(foreseen, laid_out, delta=1)
            self.press(RIGHT)

    def test_every_mark_the_view_does_not_hold_stands_under_it(self):
        # 800 px wide, some excerpts' rows are wider than the excerpts
        # while they are not yet at their greatest height.
        for size in ((1366, 900), (800, 1000), (360, 740)):
            self.set_size(size)
            self.open("played", "#line=1")
            self.assert_steps_keep_their_marks_under_the_view(size, len(self.model("played").steps))

    def test_a_step_drawn_by_itself_lays_its_code_out_with_the_page(self):
        # As a learner presses a key: each step drawn before the next. The
        # excerpts are foreseen with the step, not laid out again after a
        # read of its layout; a few steps lay the page out twice, where a
        # file or a count of frames is weighed for the first time.
        self.open("played", "#line=1")
        steps = len(self.trace("played")) - 1
        laid_out = self.layouts_of(lambda: [self.driver.execute_async_script("""
            document.getElementById("next").click();
            requestAnimationFrame(() => requestAnimationFrame(arguments[0]));""") for _ in range(steps)])
        self.assertLessEqual(laid_out, steps + 30, f"{steps} steps laid the page out {laid_out} times")

    def test_a_window_that_changes_size_weighs_the_excerpts_by_its_new_rules(self):
        # A phone turned, or a window narrowed, while the page is open:
        # the narrow screen's rules give the excerpts less room.
        self.set_size((1366, 900))
        self.open("played", f"#line={self.line_of('copyReturned', 1, 0) - 8}")
        self.assert_steps_keep_their_marks_under_the_view((1366, 900), 4)
        for size in ((360, 740), (1366, 900)):
            self.set_size(size)
            self.assert_steps_keep_their_marks_under_the_view(size, 12)

    def test_a_draws_unlinking_is_in_sight_under_its_copy(self):
        self.set_size((1366, 900))
        code = self.open_line(self.line_of("copyReturned", 1, 1))
        self.assertTrue(self.driver.execute_script("""
            const others = document.getElementById("code-others").getBoundingClientRect();
            const deck = document.querySelector('#code-others [data-file="src/CDeck.cpp"]').getBoundingClientRect();
            return deck.top >= others.top && deck.bottom <= others.bottom && others.bottom <= innerHeight;"""),
            code["others"])
        self.assertTrue(code["chosenInSight"], code)

    def test_the_statement_shown_has_two_lines_of_its_code_above_and_below(self):
        self.open("played", "#line=1")
        for _ in range(len(self.model("played").steps)):
            code = self.code()
            above, below, before, after = code["chosenContext"]
            with self.subTest(line=self.state()["line"]):
                self.assertGreaterEqual(above, min(2, before))
                self.assertGreaterEqual(below, min(2, after))
            self.press(RIGHT)

    def test_where_the_input_ended_its_line_on_standard_error_is_named(self):
        # Stepped to from the last line, the positions, written by another
        # statement of the same function.
        self.open("ended-before-2", "#line=end")
        self.press(LEFT)
        positions = self.code()
        self.assertTrue(positions["follows"])
        self.assertEqual(self.functions(positions), ["#0 showHandAndAskChoice",
                                                     "#1 CCardGameWorld::cardGameRun", "#2 main"])
        self.press(RIGHT)
        code = self.code()
        self.assertEqual(self.functions(code), ["#0 showHandAndAskChoice",
                                                "#1 CCardGameWorld::cardGameRun", "#2 main"])
        self.assertNotEqual(code["wrote"], positions["wrote"])
        self.assertEqual(len(code["wrote"]), 1)
        self.assertIn("std::cerr << tr(seat.inputEnded)", code["wrote"][0][1])
        self.assertTrue(code["note"].startswith(
            "This statement wrote the game's line on standard error: the input ended. "), code["note"])

    def test_the_replay_moves_it_along(self):
        from selenium.webdriver.support.ui import Select, WebDriverWait
        self.open("played", "#line=150")
        Select(self.by_id("replay-pace")).select_by_value("30")
        self.press("r")
        WebDriverWait(self.driver, PATIENCE).until(lambda driver: self.state()["line"] != "150")
        self.press("x")
        self.assertTrue(self.code()["follows"])


class ReplayTest(PageTestCase):
    """Replay: every step in order, from the first, at the pace chosen,
    pausing where the game waited and, if asked, at every stage; any other
    key or click stops it."""

    def start(self, name, pace, at_stages=False):
        from selenium.webdriver.support.ui import Select
        self.open(name, "#line=100")
        Select(self.by_id("replay-pace")).select_by_value(pace)
        if at_stages:
            self.by_id("replay-stages").click()
        self.driver.execute_script(WATCH_SHOWN_LINES)
        self.press("r")

    def replay_state(self):
        return self.by_id("replay").get_attribute("data-replay")

    def until_replay(self, state):
        from selenium.webdriver.support.ui import WebDriverWait
        WebDriverWait(self.driver, PATIENCE).until(lambda driver: self.replay_state() == state)
        return self.driver.execute_script("return window.shownLines")

    def test_every_step_in_order_pausing_where_the_game_waited(self):
        for name in ("played", "rejected"):
            with self.subTest(run=name):
                steps = self.model(name).steps
                self.start(name, "30")
                waited = [index for index, step in enumerate(steps) if step.kind in ("positions", "rejections")]
                for pause in waited:
                    shown = self.until_replay("paused")
                    self.assertEqual(shown, [self.line_label(step) for step in steps[:pause + 1]])
                    self.assertEqual(self.by_id("replay").text, "▶ Go on")
                    self.press("r")
                shown = self.until_replay("off")
                self.assertEqual(shown, [self.line_label(step) for step in steps])
                self.assert_shows(name, len(steps) - 1, self.state(), f"{name} replayed to its end")

    def test_a_key_or_a_click_stops_it_where_it_is(self):
        from selenium.webdriver.support.ui import WebDriverWait
        for stop in ("x", "click"):
            with self.subTest(stop=stop):
                self.start("played", "2")
                WebDriverWait(self.driver, PATIENCE).until(
                    lambda driver: len(driver.execute_script("return window.shownLines")) >= 2)
                if stop == "click":
                    self.driver.find_element("css selector", "section.state").click()
                else:
                    self.press(stop)
                self.assertEqual(self.replay_state(), "off")
                line = self.state()["line"]
                # Two steps' time at this pace: a replay not stopped moves.
                self.driver.execute_async_script("setTimeout(arguments[0], 1000)")
                self.assertEqual(self.state()["line"], line)
                self.assertEqual(self.by_id("replay").text, "▶ Replay")

    def test_it_pauses_at_stages_if_asked(self):
        steps = self.model("played").steps
        self.start("played", "30", at_stages=True)
        self.assertEqual(self.until_replay("paused"), ["1", "2"])
        self.assertEqual(steps[1].kind, "cardMade")
        self.press("r")
        shown = self.until_replay("paused")
        self.assertEqual(steps[len(shown) - 1].kind, "handSlotMade")
        self.press(RIGHT)
        self.assertEqual(self.replay_state(), "off")

    def test_a_new_pace_replaces_the_old_one_and_a_modifier_alone_stops_nothing(self):
        from selenium.webdriver.common.keys import Keys
        from selenium.webdriver.support.ui import Select, WebDriverWait
        steps = self.model("played").steps
        waited = next(index for index, step in enumerate(steps) if step.kind == "positions")
        self.start("played", "30")
        # Paces changed while playing, each of which a timer left running
        # would add to.
        for pace in ("10", "30", "10", "30"):
            Select(self.by_id("replay-pace")).select_by_value(pace)
        self.press(Keys.SHIFT)
        self.press(Keys.CONTROL)
        self.assertEqual(self.replay_state(), "playing", "a modifier key alone")
        expected = [self.line_label(step) for step in steps[:waited + 1]]
        WebDriverWait(self.driver, PATIENCE).until(lambda driver: self.replay_state() != "playing")
        self.assertEqual(self.replay_state(), "paused")
        self.assertEqual(self.driver.execute_script("return window.shownLines"), expected)
        # Several steps' time at this pace: a paused replay does not move.
        self.driver.execute_async_script("setTimeout(arguments[0], 300)")
        self.assertEqual(self.driver.execute_script("return window.shownLines"), expected)



class DepartingRunTest(PageTestCase):
    """A run that breaks the game's rules, as a changed game's does, shown
    whole: the page says where and how it departs and goes there, the lines
    from there on are the program's own, and the drawing stays as the last
    line the rules explain left it."""

    def page(self, name):
        if name not in ("departing", "held-against-the-original"):
            return super().page(name)
        if name == "held-against-the-original":
            return self.held_against_the_original()
        if name not in self.pages:
            # The played run's own lines, so that its page draws the same
            # pointers.
            lines = ("\n".join(self.trace("played")) + "\n").encode("cp949").split(b"\n")
            # A line of the student's own after the first push's.
            lines.insert(128, b"DEBUG pushed 5")
            type(self).departing_trace = b"\n".join(lines)
            self.pages[name] = os.path.join(self.folder, name + ".html")
            with open(self.pages[name], "wb") as out:
                made = subprocess.run([TRACE_TOOL, "html"], input=self.departing_trace, stdout=out,
                                      stderr=subprocess.PIPE, timeout=PATIENCE, check=False)
            self.assertEqual(made.returncode, 1, made.stderr)
        return self.pages[name]

    def test_the_page_says_where_the_run_departs_and_goes_there(self):
        self.open("departing", "#line=128")
        checked = self.state()
        departure = self.by_id("departure")
        self.assertTrue(departure.is_displayed())
        self.assertRegex(departure.text, r'^This run departs from the game\'s rules at line 129: expected '
                                         r'push line \[2\], .*found "DEBUG pushed 5"\.')
        self.by_id("go-to-departure").click()
        departed = self.state()
        self.assertEqual(departed["line"], "129")
        self.assertTrue(departed["description"].startswith("Here the run departs from the game's rules: "))
        self.assertEqual(departed["players"], checked["players"])
        self.assertEqual(self.code()["note"].split(".")[0], "The game's code as shipped never writes this line")
        last = self.state("End")
        self.assertEqual(last["line"], "258")
        self.assertRegex(last["description"], r"^Read by its text, past the departure at line 129: Player "
                                              r"\d attacks first \(선공\) with \d+, player \d second \(후공\) "
                                              r"with \d+\.$")
        # A line of the program's own past it leaves the drawing as it was.
        self.open("departing", "#line=258")
        own = self.state("ArrowLeft")
        self.assertEqual(self.state("ArrowLeft")["players"], own["players"])
        # The departure is a stage of its own.
        self.open("departing", "#line=128")
        self.by_id("next-stage").click()
        self.assertEqual(self.state()["line"], "129")

    def held_against_the_original(self):
        """The departing run's page, made with the played run as its
        original."""
        name = "held-against-the-original"
        if name not in self.pages:
            original = os.path.join(self.folder, "original.txt")
            with open(original, "wb") as out:
                out.write(("\n".join(self.trace("played")) + "\n").encode("cp949"))
            changed = os.path.join(self.folder, "changed.txt")
            self.page("departing")
            with open(changed, "wb") as out:
                out.write(self.departing_trace)
            self.pages[name] = os.path.join(self.folder, name + ".html")
            with open(self.pages[name], "wb") as out:
                made = subprocess.run([TRACE_TOOL, "html", original, changed], stdout=out,
                                      stderr=subprocess.PIPE, timeout=PATIENCE, check=False)
            self.assertEqual(made.returncode, 1, made.stderr)
        return self.pages[name]

    def test_held_against_the_original_it_lists_each_way_it_departs_with_a_way_there(self):
        self.open("held-against-the-original", "#line=1")
        changes = self.by_id("changes")
        self.assertTrue(changes.is_displayed())
        summary = self.by_id("changes-summary")
        self.assertEqual(summary.text, "How this run departs from the original run: 3")
        summary.click()
        items = self.driver.find_elements("css selector", "#changes-list li")
        self.assertEqual([item.text.split(" ", 2)[:2] for item in items],
                         [["Line", "129"], ["Line", "129"], ["Line", "258"]])
        self.assertTrue(items[0].text.startswith('Line 129 the runs first depart at line 129: "DEBUG pushed 5" '
                                                 'where the original writes "[2]:card->nodeNext : 0x'), items[0].text)
        self.assertEqual(items[1].text, 'Line 129 line 129: a line the original never writes, "DEBUG pushed 5"')
        self.assertEqual(items[2].text, "Line 258 the run goes on to line 258, where the original ends at line 257")
        items[2].find_element("css selector", "button").click()
        shown = self.state()
        self.assertEqual(shown["line"], "258")
        self.assertTrue(shown["description"].endswith(
            "Against the original run: the run goes on to line 258, where the original ends at line 257."),
            shown["description"])
        self.assertEqual(self.state("ArrowLeft")["description"].count("Against the original run"), 0)
        self.open("held-against-the-original", "#line=258&lang=ko")
        self.by_id("changes-summary").click()
        self.assertEqual(self.by_id("changes-summary").text, "이 실행이 원래 실행과 다른 점: 3가지")
        self.assertEqual(self.driver.find_elements("css selector", "#changes-list button")[2].text, "258번째 줄")
        # Without an original, the page lists no change.
        self.open("departing", "#line=1")
        self.assertFalse(self.by_id("changes").is_displayed())

    def test_a_run_held_against_itself_lists_no_change(self):
        original = os.path.join(self.folder, "same.txt")
        with open(original, "wb") as out:
            out.write(("\n".join(self.trace("played")) + "\n").encode("cp949"))
        page = os.path.join(self.folder, "same.html")
        with open(page, "wb") as out:
            subprocess.run([TRACE_TOOL, "html", original, original], stdout=out, check=True, timeout=PATIENCE)
        self.driver.get("file://" + page + "#line=1")
        self.assertFalse(self.by_id("changes").is_displayed())

    def players_at(self, name, line):
        self.open(name, f"#line={line}")
        return self.state()["players"]

    def test_the_lines_past_it_are_drawn_by_what_they_say(self):
        """Read by their text alone, the pushes, draws and rows past the
        departure draw what the rules draw of the same run without its DEBUG
        line, a line later: the stacks, the sets and the draws, and once the
        hands' rows are shown, the hands."""
        steps = self.model("played").steps
        def line_of(kind, player, nth):
            return [step for step in steps if step.kind == kind and step.player == player][nth].first
        for kind, player, nth, parts in (("push", 1, -1, ("stack", "arrows", "set")),
                                         ("drawBelow", 1, 2, ("stack", "arrows", "set", "draw")),
                                         ("listingRow", 2, -1, ("stack", "arrows", "set")),
                                         ("drawTop", 2, 5, ("stack", "arrows", "set", "draw")),
                                         ("handRow", 2, -1, ("stack", "arrows", "set", "hand")),
                                         ("result", 0, -1, ("stack", "arrows", "set", "hand", "chosen"))):
            line = line_of(kind, player, nth)
            played, departing = self.players_at("played", line), self.players_at("departing", line + 1)
            for p in ("1", "2"):
                for part in parts:
                    self.assertEqual(departing[p][part], played[p][part], f"{kind} line {line}: {p} {part}")
        self.open("departing", f"#line={line_of('handRow', 2, -1) + 1}")
        shown = self.state()
        self.assertEqual(shown["description"], "Read by its text, past the departure at line 129: "
                                               f"Player 2's hand, slots 4 to 6: {', '.join(shown['players']['2']['hand'][3:])}.")
        self.open("departing", f"#line={line_of('push', 1, 1) + 1}")
        self.assertRegex(self.state()["description"],
                         r"^Read by its text, past the departure at line 129: Player 1, push \[2\]: the card at "
                         r"0x[0-9a-f]+ is linked on top, its nodeNext 0x[0-9a-f]+ \(O \d+\); m_top now holds "
                         r"0x[0-9a-f]+\.$")

    def test_korean_says_it_in_korean(self):
        self.open("departing", "#line=1&lang=ko")
        self.assertTrue(self.by_id("departure").text.startswith(
            "이 실행은 129번째 줄에서 게임의 규칙을 벗어납니다: "))
        self.assertEqual(self.by_id("go-to-departure").text, "그 줄로 가기")

    def test_a_run_that_keeps_the_rules_says_nothing_of_it(self):
        self.open("played", "#line=1")
        self.assertFalse(self.by_id("departure").is_displayed())

class RecordedRunTest(PageTestCase):
    """A run recorded under GDB, made into a page: beside each line the code
    of the program that ran, as the recording holds it, with the calls GDB
    saw and every statement that ran since the line before, counted."""

    @classmethod
    def setUpClass(cls):
        if shutil.which("gdb") is None or not UNOPTIMISED_GAME:
            raise unittest.SkipTest(MARKER + " gdb (Debian's gdb), which records a run")
        super().setUpClass()
        cls.changes = {}

    def page(self, name):
        """The page of run `name` as recorded, its files changed by
        `self.changes`: {file: (old text, new text)}."""
        if name not in self.pages:
            # "stopped" is the played run, stopped as one that would not end.
            stopped = name == "stopped"
            arguments, words, ended = RUNS["played" if stopped else name]
            limit = {"CARDGAME_RECORDING_LINES": "140"} if stopped else {}
            folder = tempfile.mkdtemp(dir=self.folder)
            choices, recording = os.path.join(folder, "choices"), os.path.join(folder, "run.json")
            with open(choices, "w", encoding="ascii") as out:
                out.write(words)
            # LeakSanitizer, in a sanitized build, cannot work under a debugger.
            recorded = subprocess.run(
                [TRACE_TOOL, "record", "-o", recording, "--input", choices, "--", UNOPTIMISED_GAME]
                + arguments, capture_output=True, stdin=subprocess.DEVNULL, timeout=PATIENCE,
                env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0", **limit), check=False)
            self.assertEqual(recorded.returncode, 1 if stopped else 0, recorded.stderr)
            with open(recording, encoding="utf-8") as saved:
                run = json.load(saved)
            for file in run["files"]:
                old, new = self.changes.get(file["name"], ("", ""))
                file["text"] = file["text"].replace(old, new) if old else file["text"]
            with open(recording, "w", encoding="utf-8") as saved:
                json.dump(run, saved)
            page = os.path.join(folder, name + ".html")
            with open(page, "wb") as out:
                made = subprocess.run([TRACE_TOOL, "html", recording], stdout=out,
                                      stderr=subprocess.PIPE, timeout=PATIENCE, check=False)
            self.assertEqual(made.returncode, 1 if stopped else 0, made.stderr)
            self.pages[name] = page
            self.traces[name] = recorded.stdout.decode("cp949").split("\n")[:-1]
            if not stopped:
                self.models[name] = TraceModel(self.traces[name], ended)
        return self.pages[name]

    def open_step(self, name, kind, player, nth):
        steps = [step for step in self.model(name).steps if step.kind == kind and step.player == player]
        self.open(name, f"#line={self.line_label(steps[nth])}")
        return self.code()

    def test_each_line_shows_the_calls_gdb_saw_and_what_ran_before_it(self):
        code = self.open_step("played", "push", 1, 6)
        functions = [frame[0] for frame in code["frames"]]
        self.assertIn("#1 CDeck<CCard*>::push", functions)
        self.assertIn("#2 CPlayer::pushCardStack", functions)
        self.assertRegex(functions[-1], r"^#\d+ main$")
        self.assertEqual(code["frames"][0][2], f"{code['file']}:{code['wrote'][0][0]}")
        self.assertRegex(code["note"], r"^Ran since the line before \(dashed\): src/.*\(\d+ times\).*\.$")
        self.assertTrue(code["chosenInSight"])
        self.assertTrue(code["follows"])
        # The push itself, opened from the call stack: the statements that
        # linked the card ran since the line before.
        self.driver.find_elements("css selector", "#call-stack button")[1].click()
        push = self.code()
        self.assertEqual(push["file"], "src/CDeck.cpp")
        self.assertEqual([text for _, text in push["chosen"]], ["endLine();"])
        for statement in ("card->nodeNext = oldTop;", "m_top = card;"):
            self.assertIn(statement, [text for _, text in push["silent"]])
        self.press(RIGHT)
        self.assertTrue(self.code()["follows"])

    def test_the_code_shown_is_the_recording_s_own(self):
        self.changes["src/CDeck.cpp"] = ("    m_top = card;\n", "    m_top = card;  // as recorded\n")
        code = self.open_step("rejected", "push", 2, 0)
        self.driver.find_elements("css selector", "#call-stack button")[1].click()
        self.assertIn("m_top = card;  // as recorded", [text for _, text in self.code()["silent"]])

    def test_a_program_stopped_ends_where_it_stopped(self):
        self.open("stopped", "#line=end")
        shown = self.state()
        self.assertEqual(shown["line"], "end")
        self.assertEqual(shown["position"], "140 of 140, then the program stopped")
        self.assertRegex(shown["description"],
                         r"^The program was stopped after 140 lines in .* at src/\S+:\d+: it would not end\.$")
        self.assertTrue(self.by_id("departure").text.startswith(
            "This run departs from the game's rules at line 141: the trace ends early: "))
        code = self.code()
        self.assertTrue(code["note"].startswith("The program stopped at this statement. "), code["note"])
        self.assertRegex(code["frames"][-1][0], r"^#\d+ main$")

    def test_where_the_input_ended_the_write_to_standard_error_is_named(self):
        self.open("ended-before-2", "#line=end")
        code = self.code()
        self.assertEqual([frame[0] for frame in code["frames"]],
                         ["#0 (anonymous namespace)::showHandAndAskChoice",
                          "#1 CCardGameWorld::cardGameRun", "#2 main"])
        self.assertIn("std::cerr << tr(seat.inputEnded)", code["wrote"][0][1])
        self.assertTrue(code["note"].startswith(
            "This statement wrote the game's line on standard error: the input ended. "), code["note"])

if __name__ == "__main__":
    main(lambda: unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2))
