#pragma once

#include <ostream>

#include "Recording.h"

// A recording as text: each line the program wrote, in UTF-8, and with the
// code, after each line the calls that wrote it, innermost first, as a
// debugger's backtrace names them (file:line and function), then the
// statements that ran since the line before, each with how often it ran
// where it ran more than once; at the end, how the run ended.
class RecordingText {
public:
    static void write(const Recording& recording, bool withCode, std::ostream& out);
};
