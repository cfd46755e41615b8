"""The play command's choice of the Korean texts' encoding: UTF-8 when its
standard output is a terminal whose locale names UTF-8 or no character set,
and the game's own CP949 bytes for a file, a pipe, an EUC-KR or CP949
terminal, or where the player gives --encoding. The command runs from a
copy of the project's scripts, with stand-ins for apt, CMake and the game
that say what they were asked, so that it builds nothing.

Usage: play_command_test.py PROJECT_FOLDER
"""
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import unittest

PROJECT = sys.argv[1] if len(sys.argv) > 1 else ""
PATIENCE = 300
UTF8_LINE = "== the Korean texts in UTF-8 for this terminal"

STAND_IN = """#!/bin/sh
printf '%s\\n' "$*"
"""


def read_all(fd):
    chunks = []
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        chunks.append(chunk)
    return b"".join(chunks)


class PlayCommandTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="cardgame_", dir=os.environ.get("TEST_TMPDIR") or None)
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        os.makedirs(os.path.join(self.root, "scripts"))
        os.makedirs(os.path.join(self.root, "build-game"))
        os.makedirs(os.path.join(self.root, "bin"))
        shutil.copy(os.path.join(PROJECT, "scripts", "play"), os.path.join(self.root, "scripts", "play"))
        for stand_in in ["scripts/install-missing", "build-game/cardgame", "bin/cmake"]:
            path = os.path.join(self.root, stand_in)
            with open(path, "w") as script:
                script.write(STAND_IN)
            os.chmod(path, 0o755)

    def play(self, locale, arguments=(), output="terminal", input="pipe"):
        """The game's arguments and what the command said on standard error,
        with standard output and input each a terminal, a pipe or a file."""
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("LC_ALL", "LC_CTYPE", "LANG")}
        environment.update(locale)
        environment["PATH"] = os.path.join(self.root, "bin") + os.pathsep + environment.get("PATH", "")
        ends = []
        streams = {}
        for name, kind in (("stdout", output), ("stdin", input)):
            if kind == "terminal":
                leader, follower = pty.openpty()
                ends.append(leader)
                streams[name] = follower
            elif kind == "file":
                streams[name] = open(os.path.join(self.root, name), "w+b")
            else:
                streams[name] = subprocess.PIPE
        command = [os.path.join(self.root, "scripts", "play"), *arguments]
        with subprocess.Popen(command, env=environment, stderr=subprocess.PIPE, **streams) as played:
            for stream in streams.values():
                if isinstance(stream, int) and stream != subprocess.PIPE:
                    os.close(stream)
            if played.stdin:
                played.stdin.close()
            said = b""
            if output == "terminal":
                said = read_all(ends[0])
            elif output == "pipe":
                said = played.stdout.read()
            else:
                played.wait(timeout=PATIENCE)
                streams["stdout"].seek(0)
                said = streams["stdout"].read()
            errors = played.stderr.read().decode()
            played.wait(timeout=PATIENCE)
        for end in ends:
            os.close(end)
        for stream in streams.values():
            if hasattr(stream, "close"):
                stream.close()
        self.assertEqual(played.returncode, 0, errors)
        return said.decode().strip().splitlines()[-1], errors

    def test_utf8_only_for_a_terminal_on_standard_output_that_reads_it(self):
        cases = [
            ({"LANG": "C.UTF-8"}, "terminal", "pipe", True),
            ({"LANG": "C.UTF-8"}, "terminal", "terminal", True),
            ({"LANG": "C"}, "terminal", "pipe", True),
            ({}, "terminal", "pipe", True),
            ({"LANG": "en_US.utf8"}, "terminal", "pipe", True),
            ({"LANG": "ko_KR.UTF-8@euro"}, "terminal", "pipe", True),
            ({"LANG": "ko_KR.EUC-KR"}, "terminal", "pipe", False),
            ({"LANG": "ko_KR.CP949"}, "terminal", "pipe", False),
            ({"LANG": "C.UTF-8", "LC_CTYPE": "ko_KR.eucKR"}, "terminal", "pipe", False),
            ({"LANG": "ko_KR.EUC-KR", "LC_CTYPE": "C.UTF-8"}, "terminal", "pipe", True),
            ({"LC_CTYPE": "C.UTF-8", "LC_ALL": "ko_KR.EUC-KR"}, "terminal", "pipe", False),
            ({"LC_ALL": "C.UTF-8", "LANG": "ko_KR.EUC-KR"}, "terminal", "pipe", True),
            ({"LANG": "C.UTF-8"}, "file", "terminal", False),
            ({"LANG": "C.UTF-8"}, "pipe", "terminal", False),
            ({"LANG": "C.UTF-8"}, "pipe", "pipe", False),
        ]
        for locale, output, input, in_utf8 in cases:
            with self.subTest(locale=locale, output=output, input=input):
                arguments, said = self.play(locale, ["--seed", "5"], output, input)
                self.assertEqual(arguments, "--encoding utf-8 --seed 5" if in_utf8 else "--seed 5")
                self.assertEqual(UTF8_LINE in said, in_utf8, said)

    def test_an_encoding_the_player_gives_is_left_to_count(self):
        for given in (["--encoding", "cp949"], ["--encoding=cp949"]):
            with self.subTest(given=given):
                arguments, said = self.play({"LANG": "C.UTF-8"}, given)
                self.assertEqual(arguments, " ".join(given))
                self.assertNotIn(UTF8_LINE, said)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[2:])
