"""What checking a class's traces costs: cardgame-trace check --seed 42 of
1,000 saved runs in one command, against three others: a C getchar loop
reading the same files (the least any reading of them costs), checking one
run of the same size in bytes (a game whose input held enough rejected
words: a rejected word's lines cost less to check than the pushes and draws
of a played run), and checking 100 of the files, ten times over (linear
checking costs the same per file however many there are). For each round it
times the commands in turn, as whole processes, and prints the ratios; then
their medians. A benchmark to read, not a test: it asserts nothing.

Usage: check_many_traces.py GAME TRACE_TOOL GETCHAR_LOOP [ROUNDS]
(GETCHAR_LOOP is build-bench/bench/getchar_loop, from the bench preset.)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FILES = 1000


def play(game, choices):
    return subprocess.run([game, "--seed", "42"], input=choices, capture_output=True,
                          check=False).stdout


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def main():
    game, tool, getchar_loop = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    folder = tempfile.mkdtemp(prefix="check-many-")
    try:
        run = play(game, b"1 6\n")
        names = [os.path.join(folder, f"student-{n:04}.txt") for n in range(FILES)]
        for name in names:
            with open(name, "wb") as file:
                file.write(run)
        # Each rejected word adds the same few lines; enough of them make one
        # run as large as all the files together.
        one_word = len(play(game, b"x\n1 6\n")) - len(run)
        large = play(game, b"x\n" * ((FILES - 1) * len(run) // one_word) + b"1 6\n")
        large_name = os.path.join(folder, "one-large-run.txt")
        with open(large_name, "wb") as file:
            file.write(large)
        print(f"{FILES} files of {len(run)} bytes, {FILES * len(run)} in all; "
              f"one file of {len(large)} bytes")
        many = [tool, "check", "--seed", "42", *names]
        reading = [getchar_loop, *names]
        one = [tool, "check", "--seed", "42", large_name]
        tenth = [tool, "check", "--seed", "42", *names[:FILES // 10]]
        for command in (many, reading, one, tenth):
            timed(command)
        to_reading, to_one, to_tenths = [], [], []
        for n in range(rounds):
            many_seconds = timed(many)
            reading_seconds = timed(reading)
            one_seconds = timed(one)
            tenths_seconds = sum(timed(tenth) for _ in range(10))
            to_reading.append(many_seconds / reading_seconds)
            to_one.append(many_seconds / one_seconds)
            to_tenths.append(many_seconds / tenths_seconds)
            print(f"round {n + 1}: {FILES} files {many_seconds:.3f} s, getchar loop "
                  f"{reading_seconds:.3f} s (ratio {to_reading[-1]:.2f}), one file "
                  f"{one_seconds:.3f} s (ratio {to_one[-1]:.2f}), {FILES // 10} files ten "
                  f"times {tenths_seconds:.3f} s (ratio {to_tenths[-1]:.2f})")
        print(f"median ratio to a getchar loop over the same files: "
              f"{statistics.median(to_reading):.2f}")
        print(f"median ratio to one file of the same bytes: {statistics.median(to_one):.2f}")
        print(f"median ratio to a tenth of the files ten times: "
              f"{statistics.median(to_tenths):.2f}")
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
