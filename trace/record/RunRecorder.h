#pragma once

#include <string>
#include <vector>

// Records a run of any build of the game, changed or not, under GDB: the
// program runs at the player's terminal as usual, reading the choices
// typed there or from a file and writing to standard output, while GDB
// writes the recording beside it. The recording is made under another name
// and takes the name asked for only once it is whole.
class RunRecorder {
public:
    struct Request {
        // Where the recording goes.
        std::string output;
        // Where the program's standard input comes from; empty for the
        // recorder's own.
        std::string input;
        // The program and its arguments.
        std::vector<std::string> program;
    };

    // Records the run and says on standard error what was recorded; returns
    // 0 when the run was recorded to its end (an exit or a signal), 1 when
    // a limit stopped a program that would not end, 2 when nothing could be
    // recorded.
    static int record(const Request& request);
};
