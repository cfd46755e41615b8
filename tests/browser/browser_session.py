"""What the tests of the project's pages share: headless Chromium with its
driver, started for a test class and ended with it, and what a page shows,
read back from its document."""
import ctypes
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

MARKER = "SKIPPED, NOT AVAILABLE HERE:"
# How long a test waits for what should come before it takes it to hang:
# long enough that no machine, however busy, makes a working page take it.
PATIENCE = 300
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WIDE, NARROW = (1280, 800), (400, 800)
PR_SET_PDEATHSIG = 1
# Reads what the page shows once the moves so far have been drawn and
# scrolled: every hook a test or a learner relies on, and which of the
# things that must be on screen are not.
READ_STATE = """
const [move, done] = arguments;
const read = () => requestAnimationFrame(() => {
  const byId = (id) => document.getElementById(id);
  const children = (id) => Array.from(byId(id).children);
  const player = (p) => ({
    stack: children(`stack-${p}`).map((e) => [e.dataset.address, e.dataset.card]),
    arrows: Object.fromEntries(Array.from(byId(`player-${p}`).querySelectorAll(".arrow"))
      .map((e) => [e.dataset.from, e.dataset.to])),
    hand: children(`hand-${p}`).map((e) => e.dataset.card),
    chosen: children(`hand-${p}`).flatMap((e, slot) => e.classList.contains("chosen") ? [slot] : []),
    set: children(`set-${p}`).map((e) => [e.dataset.card, e.classList.contains("freed")]),
    setNote: byId(`set-note-${p}`).textContent,
    draw: children(`draw-${p}`).map((e) => `${e.dataset.part}: ${e.textContent}`),
  });
  const describe = (e) => {
    const how = e.classList.contains("changed") ? "changed" : "unprinted";
    const dialogue = e.closest("#dialogue");
    if (dialogue) {
      return `dialogue ${Array.from(dialogue.children).indexOf(e)} ${how}`;
    }
    const p = e.closest(".player").id.slice(-1);
    const parent = e.parentElement;
    let what = "?";
    if (e.classList.contains("node")) what = `node ${e.dataset.address}`;
    else if (e.classList.contains("arrow")) what = `arrow ${e.dataset.from}`;
    else if (e.classList.contains("null-mark")) what = "null";
    else if (e.id.startsWith("set-note")) what = "set-note";
    else if (parent.id.startsWith("set-")) what = `set ${Array.from(parent.children).indexOf(e)}`;
    else if (parent.id.startsWith("hand-")) what = `hand ${Array.from(parent.children).indexOf(e)}`;
    else if (parent.id.startsWith("draw-")) what = `draw ${e.dataset.part}`;
    return `${p} ${what} ${how}`;
  };
  // On screen: inside the window and inside every pane that clips it, and
  // below a note the pane holds at its top. What is wider than the window,
  // such as a long trace line on a phone, shows from its start.
  const heldAtTheTop = (pane) => Array.from(pane.children).find((child) =>
    getComputedStyle(child).position === "sticky" && child.getClientRects().length > 0);
  const offScreen = (e) => {
    const box = e.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) return true;
    const inside = (outer) => box.top >= outer.top - 1 && box.bottom <= outer.bottom + 1 &&
      box.left >= outer.left - 1 &&
      (box.right <= outer.right + 1 || box.width > outer.right - outer.left);
    if (!inside({top: 0, left: 0, bottom: innerHeight, right: innerWidth})) return true;
    for (let up = e.parentElement; up; up = up.parentElement) {
      const style = getComputedStyle(up);
      if (style.overflowY !== "visible" || style.overflowX !== "visible") {
        // The pane's inside, less its borders and any sideways scroll bar.
        const held = e.closest(".focus-note") ? null : heldAtTheTop(up);
        const top = held ? held.getBoundingClientRect().bottom : up.getBoundingClientRect().top + up.clientTop;
        const vertical = box.top >= top - 1 && box.bottom <= top + up.clientHeight + 1;
        if (!vertical) return true;
      }
    }
    return false;
  };
  const current = document.querySelector('#trace [aria-current="step"]');
  const marked = Array.from(document.querySelectorAll(
    "#state .changed, #state .unprinted, #dialogue .changed, #dialogue .unprinted"));
  const mustShow = [current, byId("step-description")].concat(marked);
  done({
    players: {1: player(1), 2: player(2)},
    dialogue: children("dialogue").map((e) => e.textContent),
    line: current ? current.dataset.line : null,
    currentCount: document.querySelectorAll('[aria-current="step"]').length,
    position: byId("position").textContent,
    slider: byId("slider").value,
    hash: location.hash,
    description: byId("step-description").textContent,
    marks: marked.map(describe).sort(),
    offScreen: mustShow.filter(offScreen).map((e) => e.dataset.line || e.id || describe(e)),
  });
});
if (move.key) {
  document.body.dispatchEvent(new KeyboardEvent("keydown", {key: move.key, bubbles: true}));
}
if (move.address) {
  addEventListener("hashchange", read, {once: true});
  location.hash = move.address;
} else {
  read();
}
"""

# Keeps, in window.shownLines, every line the page shows, in the order shown.
WATCH_SHOWN_LINES = """
window.shownLines = [];
new MutationObserver(() => {
  window.shownLines.push(document.querySelector('#trace [aria-current="step"]').dataset.line);
}).observe(document.getElementById("trace"), {subtree: true, attributeFilter: ["aria-current"]});"""


def missing_tools():
    missing = [path for path in (CHROMIUM, CHROMEDRIVER) if not os.path.exists(path)]
    try:
        import selenium  # noqa: F401
    except ImportError:
        missing.append("python3-selenium")
    return missing


def expected_arrows(stack):
    """m_top to the top card, each card's nodeNext to the one below, the
    last to 0."""
    addresses = [address for address, _ in stack]
    arrows = {"m_top": addresses[0] if addresses else "0"}
    for at, address in enumerate(addresses):
        arrows[address] = addresses[at + 1] if at + 1 < len(addresses) else "0"
    return arrows


def session_alive(session):
    """Whether a process of `session` is still running (zombies aside)."""
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                state, _, _, of_session = stat.read().rsplit(")", 1)[1].split()[:4]
        except (OSError, ValueError):
            continue
        if int(of_session) == session and state != "Z":
            return True
    return False


def free_loopback_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def ending_with_this_process():
    """What a child runs before its program starts: the kernel kills it
    when this process ends, however it ends, so that a test that is killed
    leaves no browser behind to write into its folder."""
    parent = os.getpid()

    def ask_the_kernel():
        prctl = ctypes.CDLL(None, use_errno=True).prctl
        # This process may have ended before the child asked.
        if prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0) != 0 or os.getppid() != parent:
            os._exit(1)
    return ask_the_kernel


def start_browser(add_cleanup, folder, language="en-US", record_logs=True):
    """Headless Chromium and its driver, which talk over the loopback
    address only: the driver would look up "localhost" for a browser it
    started itself, so this starts the browser and has the driver attach
    to it, and a machine without a name for it (no /etc/hosts) runs the
    tests and the benchmarks too. Both are ended by the cleanups handed to
    `add_cleanup`, which runs them last first; the browser keeps its profile
    and its temporary files in `folder`. With `record_logs` the driver keeps
    the console's and the network's logs."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common import utils

    class LoopbackService(Service):
        @property
        def service_url(self):
            return f"http://127.0.0.1:{self.port}"

        def is_connectable(self):
            return utils.is_connectable(self.port, "127.0.0.1")

    debugging = free_loopback_port()
    browser = subprocess.Popen(
        [CHROMIUM, "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         f"--lang={language}", f"--accept-lang={language}", f"--window-size={WIDE[0]},{WIDE[1]}",
         "--user-data-dir=" + os.path.join(folder, "profile"),
         # Opening every line by its address changes it hundreds of times
         # in seconds, which Chromium would otherwise ignore.
         "--disable-ipc-flooding-protection",
         f"--remote-debugging-port={debugging}", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
        env=dict(os.environ, TMPDIR=folder), preexec_fn=ending_with_this_process())

    def end_browser():
        # Its helper processes too, before its profile is removed.
        os.killpg(browser.pid, signal.SIGKILL)
        browser.wait(timeout=PATIENCE)
        for _ in range(50):
            if not session_alive(browser.pid):
                break
            time.sleep(0.1)

    add_cleanup(end_browser)
    deadline = time.monotonic() + PATIENCE
    while not utils.is_connectable(debugging, "127.0.0.1"):
        if browser.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError("Chromium did not start")
        time.sleep(0.1)
    options = webdriver.ChromeOptions()
    options.debugger_address = f"127.0.0.1:{debugging}"
    if record_logs:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    service = LoopbackService(CHROMEDRIVER, port=free_loopback_port(),
                              popen_kw={"preexec_fn": ending_with_this_process()})
    driver = webdriver.Chrome(service=service, options=options)
    add_cleanup(driver.quit)
    return driver





class BrowserTestCase(unittest.TestCase):
    """A test class with a browser of its own and a folder for its files,
    both gone at its end."""
    language = "en-US"

    @classmethod
    def setUpClass(cls):
        # Registered first, so that a browser that fails to start still
        # leaves nothing behind.
        folder = tempfile.mkdtemp(prefix="cardgame_", dir=os.environ.get("TEST_TMPDIR") or None)
        cls.addClassCleanup(shutil.rmtree, folder, ignore_errors=True)
        cls.folder = folder
        cls.driver = start_browser(cls.addClassCleanup, folder, cls.language)
        cls.driver.set_script_timeout(PATIENCE)

    def tearDown(self):
        self.set_size(WIDE)

    def set_size(self, size, dark=False, phone=None):
        """A window of `size`; a narrow one is a phone's, with scroll bars
        that take no room, unless `phone` is False."""
        width, height = size
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1,
                                     "mobile": width < 600 if phone is None else phone})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})

    def by_id(self, element_id):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.ID, element_id)

    def state(self, key=None, address=None):
        """What the page shows, after the learner presses `key` or edits the
        address, if either is given."""
        return self.driver.execute_async_script(READ_STATE, {"key": key, "address": address})

    def assert_no_request_but(self, page):
        """Nothing was asked of any file or host but `page` (or a blank
        page) since the browser's performance log was last read."""
        requested = [json.loads(entry["message"])["message"]["params"]["request"]["url"]
                     for entry in self.driver.get_log("performance")
                     if '"Network.requestWillBeSent"' in entry["message"]]
        self.assertTrue(all(url.startswith("file://" + os.path.abspath(page)) or url == "about:blank"
                            for url in requested), requested)

    def assert_titled(self, title):
        """The window and the page's heading carry `title`, and no part of
        the page's template is left unfilled."""
        self.assertEqual(self.driver.title, title)
        self.assertEqual(self.driver.find_element("css selector", "h1").text, title)
        self.assertNotRegex(self.driver.page_source, "@[a-z-]+@")

    def assert_accessible(self, where):
        """axe-core finds no serious or critical fault on the page as it
        stands. Its script, pinned in package.json, is installed by the test
        command; CARDGAME_AXE names it."""
        path = os.environ.get("CARDGAME_AXE", "")
        if not os.path.exists(path):
            reason = (f"axe-core is not installed ({path or 'CARDGAME_AXE is not set'}): "
                      "scripts/test installs it from the npm registry, and says in "
                      "build/test-tools.log why it could not")
            if os.environ.get("CI") == "true":
                self.fail(reason)
            print(f"{MARKER} {reason}")
            self.skipTest(reason)
        with open(path) as script:
            self.driver.execute_script(script.read())
        faults = self.driver.execute_async_script("""
            const done = arguments[0];
            axe.run(document).then((results) => done(results.violations
              .filter((fault) => fault.impact === "serious" || fault.impact === "critical")
              .map((fault) => `${fault.id} (${fault.impact}): ` +
                   fault.nodes.map((node) => node.target.join(" ")).join(", "))));""")
        self.assertEqual(faults, [], where)

    def assert_no_console_errors(self):
        errors = [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def assert_shows_step(self, step, index, line, position, shown, where):
        """Everything the page shows at `step`, the model's step `index`: its
        line (label), the position it is said to be at, its sentence, marks
        and dialogue, and both players' objects."""
        self.assertEqual(shown["line"], line, where)
        self.assertEqual(shown["currentCount"], 1, where)
        self.assertEqual(shown["position"], position, where)
        self.assertEqual(shown["slider"], str(index), where)
        self.assertEqual(shown["description"], step.sentence, where)
        self.assertEqual(shown["marks"], sorted(step.marks), where)
        self.assertEqual(shown["dialogue"], step.dialogue, where)
        for p in (1, 2):
            player, model = shown["players"][str(p)], step.players[p]
            self.assertEqual([tuple(box) for box in player["stack"]], model.stack,
                             f"{where}: player {p}'s stack")
            self.assertEqual(player["arrows"], expected_arrows(model.stack),
                             f"{where}: player {p}'s arrows")
            self.assertEqual(player["hand"], model.hand, f"{where}: player {p}'s hand")
            self.assertEqual(player["chosen"], getattr(model, "chosen", []),
                             f"{where}: player {p}'s chosen cards")
            self.assertEqual([tuple(cell) for cell in player["set"]],
                             [tuple(cell) for cell in model.set], f"{where}: player {p}'s set")
            self.assertEqual(player["setNote"], model.set_note, f"{where}: player {p}'s set note")
            self.assertEqual(player["draw"], model.draw, f"{where}: player {p}'s draw")


def main(test_main):
    """Runs `test_main` or, when Chromium, its driver or Selenium is
    missing, says so with the marker CTest looks for; in CI (CI=true) that
    is a failure instead."""
    missing = missing_tools()
    if missing:
        if os.environ.get("CI") == "true":
            print("missing in CI: " + ", ".join(missing), file=sys.stderr)
            sys.exit(1)
        print(f"{MARKER} {', '.join(missing)} (apt-get install chromium chromium-driver "
              "python3-selenium)")
        sys.exit(0)
    test_main()
