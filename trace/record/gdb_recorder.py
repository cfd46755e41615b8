"""Run by cardgame-trace record inside GDB (gdb -batch -nx, with the program
given by --args): plays the program to its end and writes one JSON file of
the run, named by the environment's CARDGAME_RECORDING (GDB's exit status
is 3 where the program has no debug information, 4 where it ended before
main):

  output  the bytes the program wrote to standard output, in hexadecimal;
  lines   for each line of that output, the call stack of the write that
          ended it (function, file, line; innermost first) and every
          statement of the program's own source files that ran since the
          line before, with how often each ran (a loop's count);
  end     how the run ended: "exited" with its status, "signal" with the
          signal, its description and the stack where it stopped, or
          "limit" where a limit stopped a program that would not end (the
          most "lines" written or "statements" run); with "errorFrames",
          the call stack of its last write to standard error, if any;
  files   the program's own source files, each by its name under the
          folder above the one holding `main`, with its text.

The program's own files are those in the folder of the file that holds
`main`; a frame or a statement elsewhere (the C library's, the compiler's)
is left out. Its standard input is the recorder's own and its standard
output the recorder's descriptor 3, so the player plays as usual while
GDB's own messages go elsewhere.
"""
import json
import os
import re
import signal

import gdb  # pylint: disable=import-error

STANDARD_OUTPUT = 1
STANDARD_ERROR = 2
# Where write()'s descriptor, buffer and length arrive, by architecture.
ARGUMENT_REGISTERS = {"i386:x86-64": ("$rdi", "$rsi", "$rdx"), "aarch64": ("$x0", "$x1", "$x2"),
                      "i386": None}
# GDB's exit status where nothing is recorded, as cardgame-trace reads it.
NO_DEBUG_INFORMATION = 3
ENDED_BEFORE_MAIN = 4
MOST_LINES = int(os.environ.get("CARDGAME_RECORDING_LINES", "20000"))
MOST_STATEMENTS = int(os.environ.get("CARDGAME_RECORDING_STATEMENTS", "100000"))


class Run:
    """What has been seen of the run so far."""

    def __init__(self, root, names):
        self.root = root
        # Each own file's full path, and its name as the recording gives it.
        self.names = names
        self.output = bytearray()
        self.lines = []
        self.ran = {}
        self.statements = 0
        self.limit = None
        self.error_frames = []

    def frames(self):
        found = []
        frame = gdb.newest_frame()
        while frame is not None:
            place = frame.find_sal()
            if place.symtab is not None and place.symtab.fullname() in self.names:
                found.append([frame.name() or "??", self.names[place.symtab.fullname()],
                              place.line])
            frame = frame.older()
        return found

    def statement(self, place):
        """A statement of the program's own began to run: returns whether
        to stop the program."""
        self.ran[place] = self.ran.get(place, 0) + 1
        self.statements += 1
        if self.statements > MOST_STATEMENTS:
            self.limit = ("statements", MOST_STATEMENTS)
            return True
        return False

    def wrote(self, written):
        """The program wrote `written` to its standard output: returns
        whether to stop the program."""
        ended = written.count(b"\n")
        # Stopped at the write() that would pass the limit, before it runs:
        # the recording holds what reached the program's output.
        if len(self.lines) + ended > MOST_LINES:
            self.limit = ("lines", MOST_LINES)
            return True
        self.output += written
        if ended == 0:
            return False
        stack = self.frames()
        for _ in range(ended):
            self.lines.append({"frames": stack, "ran": self.ran_since()})
        return False

    def ran_since(self):
        ran = [[file, line, count] for (file, line), count in self.ran.items()]
        self.ran = {}
        return ran


class StatementStop(gdb.Breakpoint):
    def __init__(self, run, location):
        super().__init__(location, internal=True)
        self.run = run

    def stop(self):
        place = gdb.newest_frame().find_sal()
        if place.symtab is None:
            return False
        name = self.run.names.get(place.symtab.fullname())
        return name is not None and self.run.statement((name, place.line))


class WriteStop(gdb.Breakpoint):
    def __init__(self, run):
        super().__init__("write", internal=True)
        self.run = run

    def stop(self):
        frame = gdb.newest_frame()
        # A sanitizer's own write() passes the call on to the C library's.
        if "interceptor" in (frame.name() or ""):
            return False
        registers = ARGUMENT_REGISTERS.get(frame.architecture().name())
        if registers is None:
            raise gdb.GdbError("this recorder reads write() on x86-64 and AArch64 only")
        descriptor, buffer, length = (int(gdb.parse_and_eval(r)) for r in registers)
        if descriptor == STANDARD_ERROR:
            self.run.error_frames = self.run.frames()
        if descriptor != STANDARD_OUTPUT or length <= 0:
            return False
        return self.run.wrote(bytes(gdb.selected_inferior().read_memory(buffer, length)))


def own_files():
    """The program's own source files: the folder of the file holding
    `main` and their names under the folder above it."""
    main = gdb.lookup_global_symbol("main")
    if main is None or main.symtab is None:
        gdb.execute(f"quit {NO_DEBUG_INFORMATION}")
    folder = os.path.dirname(main.symtab.fullname())
    root = os.path.dirname(folder)
    names = {}
    listing = gdb.execute("info sources", to_string=True)
    for word in listing.replace(",", " ").split():
        path = word if os.path.isabs(word) else None
        if path and os.path.dirname(path) == folder and os.path.isfile(path):
            names[path] = os.path.relpath(path, root).replace(os.sep, "/")
    return root, names


def stop_on_every_statement(run):
    for path in run.names:
        try:
            symtab = gdb.decode_line(f"{path}:1")[1][0].symtab
        except (gdb.error, IndexError, TypeError):
            continue
        if symtab is None:
            continue
        for line in sorted(symtab.linetable().source_lines()):
            # A line the table names but an optimised build left no code
            # at: GDB would say so on the user's terminal and set nothing.
            try:
                gdb.decode_line(f"{path}:{line}")
                StatementStop(run, f"{path}:{line}")
            except gdb.error:
                pass


# What a signal means, in the C library's English whatever the locale, so
# that a recording reads the same wherever it was made.
SIGNAL_MEANINGS = {
    "SIGABRT": "Aborted", "SIGBUS": "Bus error", "SIGFPE": "Floating point exception",
    "SIGILL": "Illegal instruction", "SIGINT": "Interrupt", "SIGKILL": "Killed",
    "SIGPIPE": "Broken pipe", "SIGQUIT": "Quit", "SIGSEGV": "Segmentation fault",
    "SIGTERM": "Terminated", "SIGTRAP": "Trace/breakpoint trap",
}


def signal_ending(name, frames, ran):
    return {"kind": "signal", "signal": name, "description": SIGNAL_MEANINGS.get(name, name),
            "frames": frames, "ran": ran}


def play(run):
    """Runs the program to its end, or to a limit, and says how it ended.
    A signal stops it under GDB before the program has it: where it stopped
    is kept and the program is given the signal, which may end it or may be
    one it handles."""
    stopped_at = []
    while True:
        try:
            gdb.execute("continue", to_string=True)
        except KeyboardInterrupt:
            # An interrupt that reached GDB too, as one from a terminal that
            # gives the program no group of its own: the run ends there.
            return signal_ending("SIGINT", run.frames(), run.ran_since())
        if run.limit is not None:
            return {"kind": "limit", "limit": run.limit[0], "most": run.limit[1],
                    "frames": run.frames(), "ran": run.ran_since()}
        if gdb.selected_inferior().pid == 0:
            break
        stopped_at = run.frames()
    killed_by = gdb.parse_and_eval("$_exitsignal")
    if killed_by.type.code != gdb.TYPE_CODE_VOID:
        return signal_ending(signal.Signals(int(killed_by)).name, stopped_at, run.ran_since())
    status = gdb.parse_and_eval("$_exitcode")
    return {"kind": "exited", "status": 0 if status.type.code == gdb.TYPE_CODE_VOID else int(status),
            "ran": run.ran_since()}


def record():
    for setting in ("pagination off", "confirm off", "disable-randomization off",
                    "startup-with-shell on"):
        gdb.execute("set " + setting)
    # A Ctrl-C at the terminal is the program's, as without GDB, which keeps
    # it for itself otherwise.
    gdb.execute("handle SIGINT stop pass", to_string=True)
    # GDB starts the program through /bin/sh; the program gets the user's
    # shell back, and none of the recorder's settings.
    shell = os.environ.get("CARDGAME_SHELL", "")
    gdb.execute(f"set environment SHELL {shell}" if shell else "unset environment SHELL")
    for name in ("CARDGAME_SHELL", "CARDGAME_RECORDING", "CARDGAME_RECORDING_LINES",
                 "CARDGAME_RECORDING_STATEMENTS"):
        gdb.execute(f"unset environment {name}")
    root, names = own_files()
    run = Run(root, names)
    # The program writes to the recorder's standard output, which stands on
    # descriptor 3 while GDB's own messages go elsewhere. `show args` holds
    # the arguments as GDB quoted them for the shell.
    arguments = re.fullmatch(r'[^"]*"(.*)"\.\s*', gdb.execute("show args", to_string=True), re.S)[1]
    gdb.execute(f"set args {arguments} 1>&3 3>&-")
    gdb.Breakpoint("main", internal=True, temporary=True)
    try:
        gdb.execute("run", to_string=True)
    except gdb.error:
        # GDB's own words for it ("During startup program exited with code
        # 2") go with the shell's, which the user has seen.
        pass
    if gdb.selected_inferior().pid == 0:
        gdb.execute(f"quit {ENDED_BEFORE_MAIN}")
    # Stopped on main's first statement, which no breakpoint of the
    # statements will see begin.
    first = gdb.newest_frame().find_sal()
    if first.symtab is not None and first.symtab.fullname() in run.names:
        run.statement((run.names[first.symtab.fullname()], first.line))
    stop_on_every_statement(run)
    WriteStop(run)
    end = play(run)
    end["errorFrames"] = run.error_frames
    if gdb.selected_inferior().pid != 0:
        gdb.execute("kill", to_string=True)
    if run.output and not run.output.endswith(b"\n"):
        run.lines.append({"frames": end.get("frames", []), "ran": []})
    recording = {"recording": 1, "output": run.output.hex(), "lines": run.lines, "end": end,
                 "files": [{"name": name, "text": text_of(path)}
                           for path, name in sorted(names.items(), key=lambda item: item[1])]}
    with open(os.environ["CARDGAME_RECORDING"], "w", encoding="utf-8") as out:
        json.dump(recording, out, separators=(",", ":"))


def text_of(path):
    """A source file's text, any byte that is not UTF-8 as U+FFFD."""
    with open(path, "rb") as source:
        return source.read().decode("utf-8", "replace")


record()
