/*
 * Starts a program in a child process, waits for it with a time limit and gathers its output and
 * the way it ended. The descriptors are opened before the fork; the child moves them onto its
 * standard streams, sets signals, limits and environment, and then executes the program. Captured
 * output goes to files and not through pipes, so a program that writes much cannot block on a
 * reader. The parent reads those files after the child has been reaped, when they are complete.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "TemporaryFolder.h"

namespace {

// Opens what the program's standard input is to be; -1 leaves it closed.
int openInput(const ProgramSetup& setup, const std::string& inputPath, int& heldPipeEnd) {
    switch (setup.inputSource) {
        case InputSource::kText:
            // The temporary stream is destroyed at the end of this statement, so the text is
            // flushed and closed before the file is opened for reading.
            std::ofstream(inputPath, std::ios::binary) << setup.input;
            return open(inputPath.c_str(), O_RDONLY);
        case InputSource::kDirectory:
            return open("/", O_RDONLY | O_DIRECTORY);
        case InputSource::kPipeWithNoInput: {
            int ends[2];
            if (pipe(ends) != 0) {
                return -1;
            }
            // The caller must keep this write end open while the program runs: with no writer
            // left, a read would report the end of input instead of waiting.
            heldPipeEnd = ends[1];
            return ends[0];
        }
    }
    return -1;
}

int openOutput(OutputSink sink, const std::string& outputPath) {
    switch (sink) {
        case OutputSink::kCaptured:
            return open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        case OutputSink::kFullDevice:
            return open("/dev/full", O_WRONLY);
        case OutputSink::kClosed:
            return -1;
        case OutputSink::kReaderGone:
        case OutputSink::kReaderGoneAndSignalled: {
            int ends[2];
            if (pipe(ends) != 0) {
                return -1;
            }
            // With its one read end closed before the program starts, the pipe fails the very
            // first write.
            close(ends[0]);
            return ends[1];
        }
    }
    return -1;
}

// In the child: `fd` becomes descriptor `target`, or `target` is closed.
void wire(int fd, int target) {
    // The original descriptor is closed after the copy, so the program inherits just the standard
    // one. When both numbers are equal, closing would lose the stream.
    if (fd < 0) {
        close(target);
    } else if (fd != target) {
        dup2(fd, target);
        close(fd);
    }
}

}  // namespace

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Just the exact value "true" counts; CI=1 gives false.
bool runningInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

ProgramRun runProgram(const ProgramSetup& setup) {
    const TemporaryFolder folder;
    const std::string inputPath = folder.path("in");
    const std::string outputPath = folder.path("out");
    const std::string errorPath = folder.path("err");
    int heldPipeEnd = -1;
    const int input = openInput(setup, inputPath, heldPipeEnd);
    const int output = openOutput(setup.outputSink, outputPath);
    const int error =
        setup.errorClosed ? -1 : open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // The pointers lead into setup.command, which outlives the call to execv, and execv needs the
    // null at the end. The first word must be a path, since execv does not search PATH.
    std::vector<char*> argv;
    for (const std::string& word : setup.command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        if (heldPipeEnd >= 0) {
            close(heldPipeEnd);
        }
        // The test runner's own standard streams are open, so every descriptor
        // opened above lies past them and wiring one cannot close another.
        wire(input, STDIN_FILENO);
        wire(output, STDOUT_FILENO);
        wire(error, STDERR_FILENO);
        // An ignored signal stays ignored across execv, so the program gets EPIPE from its write.
        // Otherwise the default is restored, whatever the test runner had inherited.
        signal(SIGPIPE, setup.outputSink == OutputSink::kReaderGone ? SIG_IGN : SIG_DFL);
        if (setup.outputLimit > 0) {
            const rlimit limit{static_cast<rlim_t>(setup.outputLimit),
                               static_cast<rlim_t>(setup.outputLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            // Going past the size limit raises SIGXFSZ, which would end the program by default;
            // ignored, it lets the write fail instead. The limit holds for each file written, the
            // error output included.
            signal(SIGXFSZ, SIG_IGN);
        }
        if (setup.addressSpaceLimit > 0) {
            const rlimit limit{static_cast<rlim_t>(setup.addressSpaceLimit),
                               static_cast<rlim_t>(setup.addressSpaceLimit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        for (const std::string& entry : setup.environment) {
            // putenv keeps the pointer and makes no copy, so the entries must live until execv, as
            // those of setup do.
            putenv(const_cast<char*>(entry.c_str()));
        }
        execv(argv[0], argv.data());
        // _exit skips the test runner's exit handlers and buffered output, which the child has
        // inherited and would otherwise run or write a second time.
        _exit(127);
    }
    for (int fd : {input, output, error}) {
        if (fd >= 0) {
            close(fd);
        }
    }

    ProgramRun run;
    const auto deadline = std::chrono::steady_clock::now() + setup.patience;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs. It is asked before the clock, so
    // a child that has already ended is not counted as timed out.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            run.timedOut = true;
            kill(child, SIGKILL);
            // Waits for the killed child so that no zombie is left and status is filled in: a
            // timed-out run normally shows exit status -1 and signal SIGKILL.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (heldPipeEnd >= 0) {
        close(heldPipeEnd);
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (setup.outputSink == OutputSink::kCaptured) {
        run.out = readFile(outputPath);
    }
    if (!setup.errorClosed) {
        run.err = readFile(errorPath);
    }
    return run;
}
