"""The step-through page as a learner meets it: opened from a file in headless
Chromium, moved through by keys, buttons and the address, its drawing read
back from the document and held against the trace it was made from.

Usage: step_through_page_test.py GAME TRACE_TOOL
Skipped, with the marker CTest looks for, when Chromium, its driver or
Selenium is missing; in CI (CI=true) that is a failure instead.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

MARKER = "SKIPPED, NOT AVAILABLE HERE:"
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
GAME, TRACE_TOOL = sys.argv[1:3] if len(sys.argv) >= 3 else ("", "")

PUSH = re.compile(r"^\[(\d+)\]:card->nodeNext : (\S+) +m_top  : (\S+)$")
CELL = re.compile(r"\[ ([OX]) / *(\d+)\]")
COPY = "CCard(const CCard & copyCard)"
# WebDriver's codes for the keys a learner presses.
TAB, HOME, END, LEFT, RIGHT = "\ue004", "\ue011", "\ue010", "\ue012", "\ue014"


def missing_tools():
    missing = [path for path in (CHROMIUM, CHROMEDRIVER) if not os.path.exists(path)]
    try:
        import selenium  # noqa: F401
    except ImportError:
        missing.append("python3-selenium")
    return missing


def expected_state(lines, upto):
    """Both stacks (top first, as address and card) and hands after line
    `upto`, worked out from the trace's text alone."""
    stacks = {1: [], 2: []}
    hands = {1: [], 2: []}
    listings = {1: [], 2: []}
    player = 0
    listing = False
    popping = None
    copies = 0
    for line in lines[:upto]:
        if line.startswith("**********[CARD SHUFFLE]"):
            player += 1
            listing = True
            continue
        push = PUSH.match(line)
        if push:
            listing = False
            number = int(push.group(1))
            stacks[player].insert(0, (push.group(3), listings[player][number - 1]))
        elif listing:
            listings[player].extend(f"{mark} {number}" for mark, number in CELL.findall(line))
        elif line.startswith("m_top           : "):
            popping = line.split(" : ")[1]
            copies = 0
        elif line == COPY and popping:
            copies += 1
            if copies == 2:
                card = next(card for address, card in stacks[player] if address == popping)
                stacks[player] = [box for box in stacks[player] if box[0] != popping]
                hands[player].append(card)
                popping = None
    return stacks, hands


class StepThroughPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="cardgame_", dir=os.environ.get("TEST_TMPDIR") or None)
        cls.pages = {}
        cls.traces = {}
        played = cls.run_game(["--seed", "20261215"], "1 6\n")
        cls.add_page("played", played)
        cls.add_page("crlf", played.replace(b"\n", b"\r\n"))
        cls.add_page("rejected", cls.run_game([], "x y\n0\n2\nabc\n9\n5\n"))
        cls.add_page("ended", cls.run_game([], "3\n"))
        cls.add_page("many-rejections", cls.run_game([], "x\n" * 100000 + "2 5\n"))
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        cls.profile = tempfile.mkdtemp(prefix="cardgame_", dir=os.environ.get("TEST_TMPDIR") or None)
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                         "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync",
                         "--user-data-dir=" + cls.profile, "--window-size=1280,900"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        cls.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)
        cls.folder.cleanup()

    @classmethod
    def run_game(cls, arguments, words):
        return subprocess.run([GAME] + arguments, input=words.encode(), capture_output=True,
                              timeout=30).stdout

    @classmethod
    def add_page(cls, name, trace):
        page = os.path.join(cls.folder.name, name + ".html")
        with open(page, "wb") as out:
            subprocess.run([TRACE_TOOL, "html"], input=trace, stdout=out, check=True, timeout=30)
        cls.pages[name] = page
        cls.traces[name] = trace.decode("cp949").replace("\r\n", "\n").split("\n")[:-1]

    def open(self, name, line=None):
        self.driver.get("file://" + self.pages[name] + (f"#line={line}" if line else ""))
        self.driver.get_log("browser")

    def by_id(self, element_id):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.ID, element_id)

    def state(self):
        return self.driver.execute_script("""
            const read = (id, names) => Array.from(document.getElementById(id).children)
                .map((element) => names.map((name) => element.dataset[name]));
            const current = document.querySelector('[aria-current="step"]');
            return {
              stacks: {1: read("stack-1", ["address", "card"]), 2: read("stack-2", ["address", "card"])},
              hands: {1: read("hand-1", ["card"]).map((card) => card[0]),
                      2: read("hand-2", ["card"]).map((card) => card[0])},
              line: Number(current.dataset.line),
              hash: window.location.hash,
              description: document.getElementById("step-description").textContent,
            };""")

    def press(self, key, times=1):
        from selenium.webdriver.common.action_chains import ActionChains
        actions = ActionChains(self.driver)
        for _ in range(times):
            actions.send_keys(key)
        actions.perform()

    def wait_for_address(self, address):
        """The address follows the line once moving pauses."""
        from selenium.webdriver.support.ui import WebDriverWait
        WebDriverWait(self.driver, 2).until(lambda driver: self.state()["hash"] == address)

    def line_of(self, name, text, occurrence=1):
        found = [number for number, line in enumerate(self.traces[name], 1) if line.startswith(text)]
        return found[occurrence - 1]

    def assert_state_matches_trace(self, name, line):
        self.open(name, line)
        shown = self.state()
        stacks, hands = expected_state(self.traces[name], line)
        self.assertEqual(shown["line"], line)
        self.assertEqual(shown["hash"], f"#line={line}")
        for player in (1, 2):
            self.assertEqual([tuple(box) for box in shown["stacks"][str(player)]],
                             stacks[player], f"player {player}'s stack at line {line}")
            self.assertEqual(shown["hands"][str(player)], hands[player],
                             f"player {player}'s hand at line {line}")
        self.assertNotEqual(shown["description"], "")
        self.assert_no_console_errors()

    def assert_no_console_errors(self):
        errors = [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def test_stacks_and_hands_match_the_trace_at_the_lines_that_matter(self):
        for name in ("played", "crlf"):
            lines = self.traces[name]
            last_draw = [number for number, line in enumerate(lines, 1) if line == COPY]
            for line in (self.line_of(name, "[13]:"), self.line_of(name, "[25]:"),
                         self.line_of(name, "[25]:", 2), last_draw[11], last_draw[23],
                         len(lines)):
                with self.subTest(trace=name, line=line):
                    self.assert_state_matches_trace(name, line)

    def test_keys_move_line_by_line_and_the_address_follows(self):
        self.open("played", 1)
        self.press(RIGHT, 20)
        self.press(LEFT, 5)
        self.assertEqual(self.state()["line"], 16)
        self.wait_for_address("#line=16")
        self.press(END)
        self.assertEqual(self.state()["line"], len(self.traces["played"]))
        self.press(HOME)
        self.assertEqual(self.state()["line"], 1)
        self.wait_for_address("#line=1")

    def test_buttons_slider_and_clicks_move_to_events(self):
        self.open("played", 1)
        self.by_id("next-push").click()
        self.assertEqual(self.state()["line"], self.line_of("played", "[1]:"))
        self.by_id("next-draw").click()
        self.assertEqual(self.state()["line"], self.line_of("played", "m_top           : "))
        self.by_id("previous-stage").click()
        self.assertEqual(self.state()["line"], self.line_of("played", "card push to stack success"))
        self.driver.execute_script("""
            const slider = document.getElementById("slider");
            slider.value = "3";
            slider.dispatchEvent(new Event("input"));""")
        self.assertEqual(self.state()["line"], 4)
        self.driver.execute_script("document.querySelector('#trace li[data-line=\"40\"]').click()")
        self.assertEqual(self.state()["line"], 40)
        self.assertIn("push 1:", self.open_and_describe(self.line_of("played", "[1]:")))

    def open_and_describe(self, line):
        self.open("played", line)
        return self.state()["description"]

    def test_korean_reads_as_korean(self):
        self.open("played", 1)
        text = self.by_id("trace").text
        self.assertIn("[player 1]은 한 장의 카드를 선택하세요", text)
        self.assertIn("플레이어2의 6장의 카드 리스트 목록", text)

    def test_no_request_leaves_the_page(self):
        self.driver.get_log("performance")
        self.open("played", 100)
        self.press(RIGHT, 3)
        import json
        requested = [json.loads(entry["message"])["message"]["params"]["request"]["url"]
                     for entry in self.driver.get_log("performance")
                     if '"Network.requestWillBeSent"' in entry["message"]]
        self.assertTrue(all(url.startswith("file://" + self.pages["played"]) for url in requested),
                        requested)
        self.assert_no_console_errors()

    def test_runs_that_end_early_or_reject_words_open_and_step(self):
        for name in ("ended", "rejected", "many-rejections"):
            with self.subTest(trace=name):
                self.open(name, 1)
                self.press(END)
                self.press(LEFT, 3)
                self.press(RIGHT, 3)
                self.assertEqual(self.state()["line"], len(self.traces[name]))
                self.assert_no_console_errors()
        self.open("rejected", self.line_of("rejected", "[1] [2]") + 1)
        self.assertIn("rejected", self.state()["description"])
        self.open("many-rejections", 100000)
        self.assertIn("100000 words that player 1 typed were rejected", self.state()["description"])
        self.assertLess(os.path.getsize(self.pages["many-rejections"]), 2 << 20)

    def test_stepping_through_every_line_is_quick(self):
        self.open("played", 1)
        lines = len(self.traces["played"])
        started = time.perf_counter()
        self.driver.execute_script("""
            const next = document.getElementById("next");
            for (let i = 1; i < arguments[0]; i += 1) { next.click(); }""", lines)
        seconds = time.perf_counter() - started
        self.assertEqual(self.state()["line"], lines)
        print(f"stepped through {lines} lines in {seconds * 1000:.0f} ms", file=sys.stderr)
        self.assertLess(seconds, 1.0)

    def test_fits_a_phone_and_follows_the_dark_scheme(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 400, "height": 800, "deviceScaleFactor": 1,
                                     "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        try:
            self.open("played", 170)
            widths = self.driver.execute_script(
                "return [document.documentElement.scrollWidth, window.innerWidth]")
            self.assertLessEqual(widths[0], widths[1])
            dark = self.driver.execute_script(
                "return getComputedStyle(document.body).backgroundColor")
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                        {"features": [{"name": "prefers-color-scheme",
                                                       "value": "light"}]})
        self.open("played", 170)
        light = self.driver.execute_script("return getComputedStyle(document.body).backgroundColor")
        self.assertNotEqual(dark, light)

    def test_keyboard_focus_is_visible(self):
        self.open("played", 1)
        self.press(TAB)
        outline = self.driver.execute_script(
            "return getComputedStyle(document.activeElement).outlineStyle")
        self.assertEqual(self.driver.execute_script("return document.activeElement.tagName"), "BUTTON")
        self.assertNotEqual(outline, "none")


if __name__ == "__main__":
    missing = missing_tools()
    if missing:
        if os.environ.get("CI") == "true":
            print("missing in CI: " + ", ".join(missing), file=sys.stderr)
            sys.exit(1)
        print(f"{MARKER} {', '.join(missing)} (apt-get install chromium chromium-driver "
              "python3-selenium)")
        sys.exit(0)
    unittest.main(argv=sys.argv[:1], verbosity=2)
