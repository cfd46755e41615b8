"""The browser a test starts goes with the test: a test process that is
killed, as CTest kills one that hangs, leaves no Chromium and no driver
running, and so none to write into its folder after it has been removed.

Usage: browser_session_test.py
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from browser_session import PATIENCE, main, session_alive

HERE = os.path.dirname(os.path.abspath(__file__))
# Starts a browser as the tests do, says the driver's process and then
# waits to be killed.
A_TEST = """
import sys, time
from browser_session import start_browser
cleanups = []
driver = start_browser(cleanups.append, sys.argv[1])
print(driver.service.process.pid, flush=True)
time.sleep(3600)
"""


def processes_naming(text):
    """The processes whose command line holds `text`."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                if text.encode() in cmdline.read():
                    found.append(int(entry))
        except (OSError, ValueError):
            continue
    return found


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class KilledTestTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="cardgame_", dir=os.environ.get("TEST_TMPDIR") or None)
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.driver, self.sessions = None, set()
        # Whatever is found still running is ended, before the folder goes.
        self.addCleanup(self.end_what_is_left)

    def end_what_is_left(self):
        for session in self.sessions:
            if session_alive(session):
                os.killpg(session, signal.SIGKILL)
        if self.driver and running(self.driver):
            os.kill(self.driver, signal.SIGKILL)

    def left_running(self):
        return ([f"browser session {session}" for session in self.sessions if session_alive(session)] +
                ([f"driver {self.driver}"] if running(self.driver) else []))

    def test_a_killed_test_leaves_no_browser_and_no_driver(self):
        test = subprocess.Popen([sys.executable, "-c", A_TEST, self.folder], cwd=HERE,
                                stdout=subprocess.PIPE, text=True)
        self.addCleanup(test.wait)
        self.addCleanup(test.stdout.close)
        self.driver = int(test.stdout.readline())
        # The browser starts in a session of its own, its helpers with it.
        self.sessions = {os.getsid(pid) for pid in processes_naming(self.folder) if pid != test.pid}
        self.assertTrue(self.sessions, "no browser runs with the test's folder")
        self.assertTrue(running(self.driver))
        test.kill()
        deadline = time.monotonic() + PATIENCE
        while self.left_running() and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(self.left_running(), [])


if __name__ == "__main__":
    main(unittest.main)
