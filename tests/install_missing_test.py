"""scripts/install-missing while another package manager holds apt's lock:
it must wait for the lock, say so on one line, and then install.

The test holds the lock as dpkg does (an fcntl lock on
/var/lib/dpkg/lock-frontend) for a few seconds while installing a small
package that is not installed, and removes that package again afterwards.
It needs root, to take the lock and to install; without root it prints the
marker CTest reads as skipped, and in CI (CI=true) it fails instead.

Usage: install_missing_test.py SOURCE_FOLDER
"""
import fcntl
import os
import subprocess
import sys
import tempfile
import time
import unittest

MARKER = "SKIPPED, NOT AVAILABLE HERE:"
LOCK = "/var/lib/dpkg/lock-frontend"
HELD_SECONDS = 3
# Small libraries, none of which the project uses, with no manual page to
# index: the first not installed is the one installed and removed again.
CANDIDATES = ("libsigsegv2", "libcdb1", "libdaemon0")
SCRIPT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "scripts", "install-missing")


def installed(package):
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True,
                            text=True).stdout
    return "install ok installed" in status


class InstallMissingTest(unittest.TestCase):
    def setUp(self):
        self.package = next((name for name in CANDIDATES if not installed(name)), None)
        if self.package is None:
            self.fail("every candidate package is installed already: " + ", ".join(CANDIDATES))
        self.addCleanup(subprocess.run, ["apt-get", "purge", "-y", "-q", self.package],
                        capture_output=True)

    def test_waits_for_a_held_lock_then_installs(self):
        with tempfile.TemporaryDirectory(dir=os.environ.get("TEST_TMPDIR") or None) as folder, \
                open(LOCK, "w") as lock:
            log = os.path.join(folder, "install.log")
            fcntl.lockf(lock, fcntl.LOCK_EX)
            script = subprocess.Popen([SCRIPT, "--log", log, self.package], stderr=subprocess.PIPE,
                                      text=True)
            self.addCleanup(script.kill)
            lines = []
            # The lock is held until the script says it waits for it, and a
            # little longer.
            deadline = time.monotonic() + 300
            while time.monotonic() < deadline and not any(line.startswith("== waiting") for line in lines):
                line = script.stderr.readline()
                if not line:
                    break
                lines.append(line.rstrip("\n"))
            time.sleep(HELD_SECONDS)
            if script.poll() is not None:
                self.fail("the script ended while the lock was held, saying:\n" +
                          "\n".join(lines + script.stderr.read().splitlines()))
            fcntl.lockf(lock, fcntl.LOCK_UN)
            lines += script.stderr.read().splitlines()
            status = script.wait(timeout=600)
        self.assertEqual(status, 0, lines)
        self.assertTrue(installed(self.package))
        self.assertEqual(lines[0], f"== installing: {self.package} (log: {log})")
        self.assertEqual(len(lines), 2, lines)
        self.assertRegex(lines[1], r"^== waiting up to 5 minutes for another package manager to "
                                   r"finish: It is held by process \d+")


if __name__ == "__main__":
    if os.geteuid() != 0:
        if os.environ.get("CI") == "true":
            print("install_missing_test.py needs root in CI", file=sys.stderr)
            sys.exit(1)
        print(f"{MARKER} root (taking apt's lock and installing need root)")
        sys.exit(0)
    unittest.main(argv=sys.argv[:1], verbosity=2)
