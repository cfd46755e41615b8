"""Run inside GDB: records, for every write the program makes to its
standard output, the bytes written and the call stack at that moment
(function, file and line of each frame that has them), innermost first.

Every line of the game's trace is flushed as it ends, so each write is one
line and its stack is the one that wrote it, read from the program's own
debug information, without any knowledge of the program's code.

    gdb -batch -nx -x gdb_line_stacks.py --args GAME ARGUMENTS...
with the environment's LINE_STACKS_INPUT (the file standard input comes
from), LINE_STACKS_OUTPUT (where standard output goes) and LINE_STACKS
(where the JSON record goes, only once the program has exited: its exit
status and its writes).
"""
import json
import os
import re
import shlex

import gdb  # pylint: disable=import-error

STANDARD_OUTPUT = 1
# Where write()'s descriptor, buffer and length arrive, by architecture.
ARGUMENT_REGISTERS = {"i386:x86-64": ("$rdi", "$rsi", "$rdx"), "aarch64": ("$x0", "$x1", "$x2")}
records = []


def frames():
    found = []
    frame = gdb.newest_frame()
    while frame is not None:
        place = frame.find_sal()
        if place.symtab is not None:
            found.append([frame.name(), place.symtab.fullname(), place.line])
        frame = frame.older()
    return found


class WriteStop(gdb.Breakpoint):
    def stop(self):
        name = gdb.newest_frame().name() or ""
        # A sanitizer's own write() passes the call on to the C library's.
        if "interceptor" in name:
            return False
        descriptor, buffer, length = (int(gdb.parse_and_eval(register)) for register in
                                      ARGUMENT_REGISTERS[gdb.newest_frame().architecture().name()])
        if descriptor != STANDARD_OUTPUT:
            return False
        written = bytes(gdb.selected_inferior().read_memory(buffer, length))
        records.append({"bytes": written.hex(), "frames": frames()})
        return False


gdb.execute("set pagination off")
gdb.execute("set confirm off")
WriteStop("write")
# `run` with anything after it takes that as the program's whole command
# line, so the arguments given with --args are named again before the
# redirections. This GDB's Python has no other way to read them.
arguments = re.fullmatch(r'[^"]*"(.*)"\.\s*', gdb.execute("show args", to_string=True), re.S)[1]
gdb.execute(f"run {arguments} < {shlex.quote(os.environ['LINE_STACKS_INPUT'])}"
            f" > {shlex.quote(os.environ['LINE_STACKS_OUTPUT'])}")
# Only a run that went to its end is recorded: one that could not start,
# or that a signal stopped, leaves no record to be taken for it.
exit_code = gdb.parse_and_eval("$_exitcode")
if exit_code.type.code == gdb.TYPE_CODE_VOID:
    raise gdb.GdbError("the program did not run to its end")
with open(os.environ["LINE_STACKS"], "w", encoding="utf-8") as out:
    json.dump({"exit": int(exit_code), "writes": records}, out)
