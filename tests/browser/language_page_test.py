"""Both pages in Korean and English: every word a person reads on them, at
every step of a run and at each of the game's moments, in the language
chosen; the switch, the address and a reload keep the language, the line
and the game; the Korean page fits a phone and a desktop and passes
axe-core.

Usage: language_page_test.py GAME TRACE_TOOL WEB_BUILD [TEST_NAME ...]
"""
import os
import re
import subprocess
import sys
import unittest

from browser_session import NARROW, PATIENCE, BrowserTestCase, main

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from korean_writing import faults  # noqa: E402

GAME, TRACE_TOOL, WEB_BUILD = sys.argv[1:4] if len(sys.argv) >= 4 else ("", "", "")
GAME_PAGE = os.path.join(WEB_BUILD, "cardgame.html")
HANGUL = re.compile("[\uac00-\ud7a3]")
DESKTOP = (1366, 900)

# Every text the person reads, with where it is: text in the page outside
# the trace, the cards and code (the program's own words, names and
# source), and the tips, accessible names and placeholders.
READ_WORDS = """
const outside = "#trace, .cards, svg, code, .code-sheet, body [lang], script, style, noscript, #seed-command, " +
  "[data-both-languages], #dialogue .typed, #seed-error:empty";
const words = [];
// Each sentence whole, with the names and values inside it, for how its
// Korean is written.
const blocks = new Set();
const blockOf = "p, li, dd, dt, h1, h2, h3, button, label, summary, legend, option, figcaption, td, th, div";
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
while (walker.nextNode()) {
  const element = walker.currentNode.parentElement;
  const text = walker.currentNode.textContent.trim();
  if (text && !element.closest(outside)) {
    words.push([element.closest("#dialogue") ? "dialogue" : element.id || element.tagName, text]);
    blocks.add((element.closest(blockOf) || element).textContent);
  }
}
for (const element of document.querySelectorAll("[data-tip], [aria-label], [placeholder]")) {
  if (element.closest("body [lang], #trace, .cards, [data-both-languages]")) {
    continue;
  }
  for (const name of ["data-tip", "aria-label", "placeholder"]) {
    if (element.hasAttribute(name)) {
      words.push([`${element.id || element.tagName} ${name}`, element.getAttribute(name)]);
    }
  }
}
return {words, blocks: Array.from(blocks), lang: document.documentElement.lang, title: document.title};
"""

# Words that stay as they are in Korean: the code's names, keys, systems.
KEPT = {"m_top", "m_cards", "m_hand", "nodeNext", "CCard", "pop", "push", "Home", "End", "Enter",
        "Linux", "Windows", "Debian", "CP949", "LF", "Ctrl", "cardgame", "seed", "typed"}


# The words for a step and for a stage, and where each is used: the
# stage controls, the replay's pace and tip, the page's title.
READ_TERMS = """
const texts = (selector, attribute) => Array.from(document.querySelectorAll(selector),
  (e) => (attribute ? e.getAttribute(attribute) : e.textContent).trim());
return {
  stageWord: document.getElementById("stage-term").textContent.trim(),
  stage: texts("#stage-term", "data-tip").concat(texts("#previous-stage, #next-stage", "aria-label"),
    texts("#previous-stage, #next-stage", "data-tip"), texts("#replay-stages + span")),
  step: texts("#replay-pace option").concat(texts("#replay-pace", "aria-label"),
    texts("#replay", "data-tip"), [document.title]),
};
"""


def english_words(text):
    return [word for word in re.findall(r"[A-Za-z_]{3,}", text) if word not in KEPT]


class LanguageTestCase(BrowserTestCase):
    def read(self):
        return self.driver.execute_script(READ_WORDS)

    def assert_in(self, language, where):
        shown = self.read()
        self.assertEqual(shown["lang"], language, where)
        for place, text in shown["words"]:
            if language == "ko":
                if english_words(text):
                    self.assertRegex(text, HANGUL, f"{where}: {place}")
                if place.endswith(("data-tip", "aria-label", "placeholder")):
                    self.assertEqual(faults(text), [], f"{where}: {place}")
            elif place != "dialogue":
                # The console view quotes the game's own Korean prompts.
                self.assertNotRegex(text.replace("선공", "").replace("후공", ""), HANGUL,
                                    f"{where}: {place}")
        if language == "ko":
            for block in shown["blocks"] + [shown["title"]]:
                self.assertEqual(faults(block), [], where)

    def switch(self, language):
        self.driver.find_element("css selector", f'[data-language="{language}"]').click()

    def fits(self, where):
        width = self.driver.execute_script(
            "return [document.documentElement.scrollWidth, window.innerWidth];")
        self.assertLessEqual(width[0], width[1], where)


class StepPageTest(LanguageTestCase):
    """The step-through page of a whole run, rejections and all."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        trace = subprocess.run([GAME, "--seed", "7"], input=b"x y\n0\n2\nabc\n9\n5\n",
                               capture_output=True, timeout=PATIENCE).stdout
        cls.page = os.path.join(cls.folder, "run.html")
        with open(cls.page, "wb") as out:
            subprocess.run([TRACE_TOOL, "html"], input=trace, stdout=out, check=True,
                           timeout=PATIENCE)

    def open(self, address):
        self.driver.get("about:blank")
        self.driver.get("file://" + self.page + address)

    def test_every_step_in_either_language(self):
        for language in ("ko", "en"):
            self.open(f"#lang={language}")
            count = self.driver.execute_script("return StepThrough.count();")
            for index in range(count):
                self.driver.execute_script("StepThrough.go(arguments[0]);", index)
                self.assert_in(language, f"{language}, step {index}")

    def test_the_switch_keeps_the_line_and_the_address_keeps_the_language(self):
        self.open("#line=120")
        self.assertEqual(self.read()["lang"], "en")
        english = self.by_id("step-description").text
        self.switch("ko")
        self.assertRegex(self.driver.execute_script("return location.hash"), r"line=120\b")
        self.assertIn("lang=ko", self.driver.execute_script("return location.hash"))
        self.assertRegex(self.by_id("step-description").text, HANGUL)
        self.assertEqual(self.by_id("slider").get_attribute("value"),
                         self.driver.execute_script("return String(StepThrough.shownIndex());"))
        self.driver.refresh()
        self.assert_in("ko", "reloaded")
        self.assertRegex(self.read()["title"], HANGUL)
        self.switch("en")
        self.assertEqual(self.by_id("step-description").text, english)
        self.assert_in("en", "switched back")

    def test_the_trace_s_notes_follow_the_page_not_the_command(self):
        # The reader notes that a null pointer ends the chain in the language
        # of the command that made the page: here, push 1's old top.
        trace = subprocess.run([GAME, "--seed", "7"], input=b"1 6\n", capture_output=True,
                               timeout=PATIENCE).stdout
        notes = {"en": "0 (end of chain)", "ko": "0 (체인의 끝)"}
        for made_in, environment in (("en", {"LANGUAGE": "", "LC_ALL": "C.UTF-8"}),
                                     ("ko", {"LANGUAGE": "ko", "LANG": "C.UTF-8", "LC_ALL": ""})):
            page = os.path.join(self.folder, f"made-in-{made_in}.html")
            with open(page, "wb") as out:
                subprocess.run([TRACE_TOOL, "html"], input=trace, stdout=out, check=True,
                               timeout=PATIENCE, env=dict(os.environ, **environment))
            for shown_in in ("en", "ko"):
                with self.subTest(made_in=made_in, shown_in=shown_in):
                    self.driver.get("about:blank")
                    self.driver.get(f"file://{page}#lang={shown_in}&line=128")
                    line = self.driver.find_element("css selector", '#trace li[data-line="128"]')
                    self.assertIn(notes[shown_in], line.text)
                    other = "ko" if shown_in == "en" else "en"
                    self.switch(other)
                    self.assertIn(notes[other], line.text)

    def test_a_step_and_a_stage_are_two_words_the_same_on_both_pages(self):
        self.open("#lang=ko")
        here = self.driver.execute_script(READ_TERMS)
        step_word = re.match(r"초당 \d+(\S+)", here["step"][0]).group(1)
        self.assertNotEqual(step_word, here["stageWord"])
        for text in here["stage"]:
            self.assertIn(here["stageWord"], text)
            self.assertNotIn(step_word, text)
        for text in here["step"]:
            self.assertIn(step_word, text)
            self.assertNotIn(here["stageWord"], text)
        self.driver.get("file://" + GAME_PAGE + "#seed=9&lang=ko")
        game = self.driver.execute_script(READ_TERMS)
        self.assertEqual(game["stage"], here["stage"])
        self.assertEqual(game["step"][:-1], here["step"][:-1])
        self.assertIn(step_word, game["step"][-1])

    def test_every_sentence_fits_its_box_or_shows_that_it_scrolls(self):
        # Each step shown in turn, read once its frame has been drawn.
        walk = """
        const done = arguments[arguments.length - 1];
        const box = document.getElementById("step-description");
        const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        (async () => {
          const wrong = [];
          let longer = 0;
          for (let index = 0; index < StepThrough.count(); index += 1) {
            StepThrough.go(index);
            await frame();
            const overflows = box.scrollHeight > box.clientHeight;
            const says = box.classList.contains("scrolls") && getComputedStyle(box).boxShadow !== "none";
            longer += overflows;
            if (overflows !== says || box.scrollTop !== 0) {
              wrong.push([index, box.scrollHeight, box.clientHeight, box.scrollTop, says]);
            }
            // A reader who scrolled one sentence finds the next at its top.
            box.scrollTop = box.scrollHeight;
          }
          done({wrong, longer});
        })();
        """
        for language in ("ko", "en"):
            for width in (360, 800, 1024):
                with self.subTest(language=language, width=width):
                    self.set_size((width, 740))
                    self.open(f"#lang={language}")
                    shown = self.driver.execute_async_script(walk)
                    self.assertEqual(shown["wrong"], [])
                    if width > 760:
                        self.assertEqual(shown["longer"], 0, "a desktop's box holds every sentence")

    def test_korean_fits_and_is_accessible(self):
        text_sizes = """return Array.from(document.querySelectorAll("#state svg text, #state .cards li"),
          (e) => parseFloat(getComputedStyle(e).fontSize));"""
        for size in (NARROW, DESKTOP):
            self.set_size(size)
            self.open("#lang=en&line=84")
            english = self.driver.execute_script(text_sizes)
            self.open("#lang=ko&line=84")
            self.fits(f"{size}")
            self.assertGreaterEqual(min(self.driver.execute_script(text_sizes)), min(english))
            self.assert_accessible(f"Korean at {size}")


class BrowserLanguageTest(LanguageTestCase):
    """A browser whose first preferred language is Korean."""
    language = "ko-KR"

    def test_the_browser_s_language_is_the_page_s(self):
        trace = subprocess.run([GAME, "--seed", "5"], input=b"1 6\n", capture_output=True,
                               timeout=PATIENCE).stdout
        page = os.path.join(self.folder, "run.html")
        with open(page, "wb") as out:
            subprocess.run([TRACE_TOOL, "html"], input=trace, stdout=out, check=True,
                           timeout=PATIENCE)
        self.driver.get("file://" + page)
        self.assert_in("ko", "a Korean browser")
        self.driver.get("about:blank")
        self.driver.get("file://" + page + "#lang=en")
        self.assert_in("en", "a Korean browser asked for English")


class LaterLanguageTest(LanguageTestCase):
    """A browser that prefers French, then Korean."""
    language = "fr-FR,ko-KR"

    def test_the_first_of_the_browser_s_languages_the_page_speaks(self):
        page = "file://" + os.path.abspath(GAME_PAGE)
        for address in ("#seed=5", "#seed=5&lang=fr", "#seed=5&lang="):
            with self.subTest(address=address):
                self.driver.get("about:blank")
                self.driver.get(page + address)
                self.assertEqual(self.read()["lang"], "ko")
                self.assertEqual(self.by_id("deal").text, "카드 나누기")


class GamePageTest(LanguageTestCase):
    """The game's page at each of its moments."""

    def open(self, address):
        if not os.path.exists(GAME_PAGE):
            self.skipTest(f"SKIPPED, NOT AVAILABLE HERE: the web build ({GAME_PAGE})")
        self.driver.get("about:blank")
        self.driver.get("file://" + GAME_PAGE + address)

    def wait_for(self, state):
        from selenium.webdriver.support.ui import WebDriverWait
        WebDriverWait(self.driver, PATIENCE).until(
            lambda driver: self.by_id("game").get_attribute("data-state") == state)

    def test_each_moment_in_either_language_and_the_switch_keeps_the_game(self):
        for language in ("ko", "en"):
            self.open(f"#seed=9&lang={language}")
            self.wait_for("waiting")
            self.assert_in(language, f"{language}: player 1 asked")
            self.by_id("input").send_keys("abc\n")
            self.wait_for("waiting")
            self.assert_in(language, f"{language}: a word rejected")
            self.by_id("seed").clear()
            self.by_id("seed").send_keys("x\n")
            self.assert_in(language, f"{language}: a seed refused")
            self.by_id("input").send_keys("2\n5\n")
            self.wait_for("ended")
            self.assert_in(language, f"{language}: the game ended")
        shown = "return [StepThrough.shownIndex(), new URLSearchParams(location.hash.slice(1)).get('input')];"
        before = self.driver.execute_script(shown)
        self.switch("ko")
        self.assert_in("ko", "switched at the end")
        self.assertEqual(self.by_id("game").get_attribute("data-state"), "ended")
        self.assertEqual(self.driver.execute_script(shown), before)
        self.assertIn("lang=ko", self.driver.execute_script("return location.hash"))
        self.driver.refresh()
        self.wait_for("ended")
        self.assert_in("ko", "reloaded at the end")

    def test_the_game_s_standard_error_speaks_the_page_s_language(self):
        from selenium.webdriver.support.ui import WebDriverWait
        console = {}
        for language in ("ko", "en"):
            environment = {key: value for key, value in os.environ.items()
                           if not key.startswith(("LC_", "LANG"))}
            ended = subprocess.run([GAME, "--seed", "9"], input=b"", capture_output=True, timeout=PATIENCE,
                                   env=dict(environment, LANGUAGE=language, LANG="C.UTF-8"))
            console[language] = ended.stderr.decode().strip()
        self.assertRegex(console["ko"], HANGUL)
        self.open("#seed=9&lang=ko")
        self.wait_for("waiting")
        self.by_id("end-input").click()
        self.wait_for("ended")
        shown = lambda driver: driver.find_element("id", "stderr").get_attribute("textContent").strip()
        WebDriverWait(self.driver, PATIENCE).until(lambda driver: HANGUL.search(shown(driver)[6:]))
        self.assertEqual(shown(self.driver), f"표준 오류: {console['ko']}")
        self.switch("en")
        self.assertEqual(shown(self.driver), f"Standard error: {console['en']}")

    def test_korean_fits_and_is_accessible(self):
        for size in (NARROW, DESKTOP):
            self.set_size(size)
            self.open("#seed=9&lang=ko")
            self.wait_for("waiting")
            self.fits(f"{size}")
            self.assert_accessible(f"the game's page in Korean at {size}")


if __name__ == "__main__":
    main(lambda: unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2))
