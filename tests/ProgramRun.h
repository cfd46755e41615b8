#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs a program as a separate process with its standard streams wired as a
// test asks, and collects what it wrote and how it ended.

enum class InputSource {
    kText,             // `input`, from a file
    kDirectory,        // a directory, which cannot be read
    kPipeWithNoInput,  // a pipe kept open and empty until the program ends
};

enum class OutputSink {
    kCaptured,                // a file, read back afterwards
    kFullDevice,              // /dev/full
    kClosed,                  // no descriptor at all
    kReaderGone,              // a pipe whose reader has closed, with SIGPIPE ignored
    kReaderGoneAndSignalled,  // the same, with SIGPIPE at its default action
};

// How long a test waits for a program before it takes it to hang: long
// enough that no machine, however busy, makes a working program take it.
inline constexpr std::chrono::seconds kHangPatience{300};

struct ProgramSetup {
    std::vector<std::string> command;
    std::string input;
    InputSource inputSource = InputSource::kText;
    OutputSink outputSink = OutputSink::kCaptured;
    bool errorClosed = false;
    // With a captured output: the size past which writing it fails (as on a
    // full disk, with EFBIG), or 0 for none.
    long outputLimit = 0;
    // The most address space the program may use, in bytes, or 0 for no
    // limit beyond the test runner's.
    long addressSpaceLimit = 0;
    // NAME=value entries added to the program's environment.
    std::vector<std::string> environment;
    std::chrono::seconds patience = kHangPatience;
};

struct ProgramRun {
    // The exit status, or -1 when a signal ended the program.
    int exitStatus = -1;
    // The signal that ended the program, or 0.
    int signal = 0;
    bool timedOut = false;
    std::string out;
    std::string err;
};

ProgramRun runProgram(const ProgramSetup& setup);

std::string readFile(const std::string& path);

// True when CI is set: there a tool a test needs must be present, where a
// developer's test may skip without it.
bool runningInCi();
