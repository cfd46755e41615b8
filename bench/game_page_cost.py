"""What playing in the game's page costs, against opening the step-through
page of the same run.

Prints the size of cardgame.html and of the module inside it; then, in one
headless Chromium at 1280x800, for each round: the time from opening the
page to the game's first prompt (the game waiting for player 1), and from a
click on a card to the game waiting again (player 1's choice) or ending
(player 2's); and the time from opening the step-through page of the same
run (cardgame --seed 20261215, "2 5") to its first line shown. Times are
the page's own performance.now(), read where the page's state changes. A
benchmark to read, not a test: it asserts nothing.

Usage: game_page_cost.py GAME_PAGE GAME TRACE_TOOL [ROUNDS]
"""
import contextlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

from step_through_page_cost import headless_chromium

SEED = "20261215"

# Marks, in the page's own clock, when the game first waits for input and
# when the step-through view first shows a line.
OBSERVE = """
window.benchMarks = {};
new MutationObserver(() => {
  const game = document.getElementById("game");
  if (game && game.dataset.state === "waiting" && !benchMarks.firstPrompt) {
    benchMarks.firstPrompt = performance.now();
  }
  if (document.querySelector('#trace [aria-current="step"]') && !benchMarks.firstLine) {
    benchMarks.firstLine = performance.now();
  }
}).observe(document, {subtree: true, childList: true, attributes: true});
"""

# Shows the last line, where the hand is drawn, clicks a card and answers
# the milliseconds from the click until the game's state is `arguments[1]`.
CHOOSE = """
const [selector, until, done] = arguments;
document.getElementById("last").click();
const game = document.getElementById("game");
const started = performance.now();
new MutationObserver((changes, observer) => {
  if (game.dataset.state === until) {
    observer.disconnect();
    done(performance.now() - started);
  }
}).observe(game, {attributes: true});
document.querySelector(selector).click();
"""


def wait_for(driver, script):
    for _ in range(600):
        value = driver.execute_script(script)
        if value:
            return value
        driver.execute_async_script("setTimeout(arguments[0], 50)")
    raise RuntimeError("the page never got there: " + script)


def summary(values):
    return f"min {min(values):7.1f} ms   median {statistics.median(values):7.1f} ms   max {max(values):7.1f} ms"


def main():
    game_page, game, trace_tool = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    with open(game_page, "rb") as page:
        text = page.read()
    module = re.search(rb'id="game-wasm">([^<]*)<', text).group(1)
    print(f"cardgame.html: {len(text) / 1024:.0f} KiB, of which the module in base64 "
          f"{len(module) / 1024:.0f} KiB")

    folder = tempfile.mkdtemp(prefix="cardgame_bench_")
    try:
        trace = subprocess.run([game, "--seed", SEED], input=b"2 5\n", capture_output=True).stdout
        step_page = os.path.join(folder, "run.html")
        with open(step_page, "wb") as out:
            subprocess.run([trace_tool, "html"], input=trace, stdout=out, check=True)
        with contextlib.ExitStack() as cleanups:
            driver = headless_chromium(folder, cleanups)
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": OBSERVE})
            figures = {"open to first prompt": [], "player 1's click to the next prompt": [],
                       "player 2's click to the end": [], "step-through page: open to first line": []}
            for _ in range(rounds):
                driver.get("about:blank")
                driver.get(f"file://{os.path.abspath(game_page)}#seed={SEED}")
                figures["open to first prompt"].append(
                    wait_for(driver, "return window.benchMarks.firstPrompt"))
                figures["player 1's click to the next prompt"].append(driver.execute_async_script(
                    CHOOSE, '#hand-1 button[data-position="2"]', "waiting"))
                figures["player 2's click to the end"].append(driver.execute_async_script(
                    CHOOSE, '#hand-2 button[data-position="5"]', "ended"))
                driver.get("about:blank")
                driver.get(f"file://{step_page}#line=1")
                figures["step-through page: open to first line"].append(
                    wait_for(driver, "return window.benchMarks.firstLine"))
        for name, values in figures.items():
            print(f"{name:40} {summary(values)}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
