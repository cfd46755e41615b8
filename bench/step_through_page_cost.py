"""What stepping through a run costs the browser's main thread.

Sends the same → key events through the DevTools protocol to the
step-through page of a run, to an empty page and to a bare stepping page
(one that only shows a line number, a slider and a sentence per key), in one
headless Chromium at 1280x800, and prints the main-thread time
(Performance.getMetrics' TaskDuration) with its script, layout and style
parts, and the page's ratio to each of the other two: the bare page is what
any page that draws something per key costs. The same page without its code
(the code pane then has nothing to follow) gives the code pane's share of a
step: what following the code adds, over the whole page's cost, both with
keys as fast as they come (several to a frame, as while a key is held) and
with each key drawn before the next (as a learner presses them one by one).
A benchmark to read, not a test: it asserts nothing.

Usage: step_through_page_cost.py TRACE_TOOL TRACE [ROUNDS]
"""
import contextlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

# The tests' own way of starting Chromium, over the loopback address only.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "browser"))
from browser_session import start_browser  # noqa: E402

# A line number, a slider and a sentence that change with every → key.
BARE_PAGE = """<!DOCTYPE html><title>bare</title><body>
<p id="line"></p><input type="range" id="slider" max="300">
<p id="sentence" style="height: 4em; contain: strict"></p>
<script>
let line = 0;
addEventListener("keydown", () => {
  line += 1;
  document.getElementById("line").textContent = `Line ${line} of 257`;
  document.getElementById("slider").value = String(line);
  document.getElementById("sentence").textContent = "a word ".repeat(20 + line % 17);
});
</script></body>"""

METRICS = ("TaskDuration", "ScriptDuration", "LayoutDuration", "RecalcStyleDuration", "LayoutCount")


def metrics(driver):
    found = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return {entry["name"]: entry["value"] for entry in found if entry["name"] in METRICS}


# Waits, in the page, for the frame after the next one: the one that shows
# what a key changed has then been drawn.
TWO_FRAMES = {"expression": "new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)))",
              "awaitPromise": True}


def cost_of_keys(driver, url, presses, paced=False):
    """The main thread's time for `presses` → keys: as fast as they come,
    several to a frame as while a key is held, or `paced`, each drawn
    before the next, as a learner presses them one by one."""
    driver.get(url)
    driver.execute_cdp_cmd("Runtime.evaluate", TWO_FRAMES)
    driver.execute_cdp_cmd("Performance.enable", {})
    before = metrics(driver)
    for _ in range(presses):
        for kind in ("keyDown", "keyUp"):
            driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": "ArrowRight", "code": "ArrowRight", "windowsVirtualKeyCode": 39})
        if paced:
            driver.execute_cdp_cmd("Runtime.evaluate", TWO_FRAMES)
    # Let the last frame be drawn before reading the totals.
    driver.execute_cdp_cmd("Runtime.evaluate", TWO_FRAMES)
    after = metrics(driver)
    driver.execute_cdp_cmd("Performance.disable", {})
    return {name: after[name] - before[name] for name in METRICS}


def headless_chromium(folder, cleanups):
    """Headless Chromium at 1280x800, its profile in `folder`, ended by
    `cleanups` (a contextlib.ExitStack)."""
    driver = start_browser(cleanups.callback, folder, record_logs=False)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
    return driver


def main():
    trace_tool, trace = sys.argv[1:3]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    folder = tempfile.mkdtemp(prefix="cardgame_bench_")
    try:
        page = os.path.join(folder, "run.html")
        empty = os.path.join(folder, "empty.html")
        with open(page, "wb") as out:
            subprocess.run([trace_tool, "html", trace], stdout=out, check=True)
        # The same page whose code pane has no code to follow.
        without_code = os.path.join(folder, "without-code.html")
        with open(page, encoding="utf-8") as source, open(without_code, "w", encoding="utf-8") as out:
            out.write(re.sub(r'<script type="application/json" id="code-data">.*?</script>', "",
                             source.read(), count=1, flags=re.S))
        with open(empty, "w") as out:
            out.write("<!DOCTYPE html><title>empty</title><body></body>")
        bare = os.path.join(folder, "bare.html")
        with open(bare, "w") as out:
            out.write(BARE_PAGE)
        with open(trace, "rb") as source:
            presses = source.read().count(b"\n") - 1
        with contextlib.ExitStack() as cleanups:
            driver = headless_chromium(folder, cleanups)
            print(f"{presses} key presses, 1280x800; seconds of main-thread work")
            shares, paced_shares = [], []
            for round_number in range(1, rounds + 1):
                page_cost = cost_of_keys(driver, "file://" + page + "#line=1", presses)
                empty_cost = cost_of_keys(driver, "file://" + empty, presses)["TaskDuration"]
                bare_cost = cost_of_keys(driver, "file://" + bare, presses)["TaskDuration"]
                page_time = page_cost["TaskDuration"]
                pane_off = cost_of_keys(driver, "file://" + without_code + "#line=1", presses)["TaskDuration"]
                shares.append((page_time - pane_off) / page_time)
                paced = cost_of_keys(driver, "file://" + page + "#line=1", presses, paced=True)["TaskDuration"]
                paced_off = cost_of_keys(driver, "file://" + without_code + "#line=1", presses,
                                         paced=True)["TaskDuration"]
                paced_shares.append((paced - paced_off) / paced)
                print(f"round {round_number}: page {page_time:.3f} "
                      f"(script {page_cost['ScriptDuration']:.3f}, layout {page_cost['LayoutDuration']:.3f} "
                      f"in {page_cost['LayoutCount']:.0f}, style {page_cost['RecalcStyleDuration']:.3f}), "
                      f"empty {empty_cost:.3f}, bare {bare_cost:.3f}; "
                      f"page/empty {page_time / empty_cost:.2f}, page/bare {page_time / bare_cost:.2f}; "
                      f"without its code {pane_off:.3f}, the code pane's share {shares[-1]:.0%}; "
                      f"each key drawn: page {paced:.3f}, without its code {paced_off:.3f}, "
                      f"the code pane's share {paced_shares[-1]:.0%}")
            print(f"median share of a step that the code pane takes: {statistics.median(shares):.0%} "
                  f"with keys as fast as they come, {statistics.median(paced_shares):.0%} with each key drawn")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
