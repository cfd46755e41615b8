#include "RunRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

#include "GdbRecorderScript.h"
#include "Recording.h"
#include "ShownName.h"
#include "Translation.h"

using Translation::tr;

namespace {

constexpr int kRecorded = 0;
constexpr int kStoppedAtALimit = 1;
constexpr int kNotRecorded = 2;
// How the recorder inside GDB says why it recorded nothing.
constexpr int kNoDebugInformation = 3;
constexpr int kEndedBeforeMain = 4;

void say(const std::string& message) {
    std::cerr << "cardgame-trace: " << message << '\n';
}

std::string named(const std::string& path) {
    return ShownName::of(path);
}

// The executable file a command names: itself where it holds a slash, else
// the first of that name on PATH; errno says why where there is none.
std::optional<std::string> executable(const std::string& command) {
    if (command.find('/') != std::string::npos) {
        if (access(command.c_str(), X_OK) == 0) {
            return command;
        }
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        std::string candidate = end > start ? folders.substr(start, end - start) : ".";
        candidate += '/';
        candidate += command;
        struct stat status {};
        if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    errno = ENOENT;
    return std::nullopt;
}

// The script GDB runs, given on its command line so that no file of it
// need be found or written: Python's exec of its UTF-8 bytes.
std::string scriptCommand() {
    constexpr char kHex[] = "0123456789abcdef";
    std::string command = "python exec(bytes.fromhex('";
    for (const char c : std::string(gdbRecorderScript())) {
        const auto byte = static_cast<unsigned char>(c);
        command += kHex[byte >> 4];
        command += kHex[byte & 15];
    }
    return command + "').decode('utf-8'))";
}

// In the child: GDB with the program, its standard input from `input`
// where one is given, the program's standard output on descriptor 3 and
// GDB's own on nothing. Never returns.
[[noreturn]] void startGdb(const std::string& gdb, const std::vector<std::string>& program,
                           int input, const std::string& recording) {
    if ((input >= 0 && dup2(input, STDIN_FILENO) < 0) || dup2(STDOUT_FILENO, 3) < 0) {
        _exit(127);
    }
    const int nothing = open("/dev/null", O_WRONLY);
    if (nothing < 0 || dup2(nothing, STDOUT_FILENO) < 0) {
        _exit(127);
    }
    // GDB starts the program through $SHELL, which must read the
    // redirection of descriptor 3; the program gets the user's back.
    const char* shell = std::getenv("SHELL");
    setenv("CARDGAME_SHELL", shell != nullptr ? shell : "", 1);
    setenv("SHELL", "/bin/sh", 1);
    setenv("CARDGAME_RECORDING", recording.c_str(), 1);
    const std::string script = scriptCommand();
    std::vector<const char*> arguments = {gdb.c_str(), "-q",           "-batch", "-nx",
                                          "-ex",       script.c_str(), "--args"};
    for (const std::string& word : program) {
        arguments.push_back(word.c_str());
    }
    arguments.push_back(nullptr);
    execv(gdb.c_str(), const_cast<char* const*>(arguments.data()));
    _exit(127);
}

// GDB's exit status; -1 where it could not be started or waited for.
int runGdb(const std::string& gdb, const std::vector<std::string>& program, int input,
           const std::string& recording) {
    // As system() does: a Ctrl-C at the terminal is the program's, which
    // GDB records as the signal that stopped it.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction interrupt {};
    struct sigaction quit {};
    sigaction(SIGINT, &ignore, &interrupt);
    sigaction(SIGQUIT, &ignore, &quit);
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
        sigaction(SIGINT, &interrupt, nullptr);
        sigaction(SIGQUIT, &quit, nullptr);
        startGdb(gdb, program, input, recording);
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGQUIT, &quit, nullptr);
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int reportRecorded(const Recording& recording, const std::string& output) {
    const std::string lines = std::to_string(recording.lines().size());
    const Recording::End& end = recording.end();
    switch (end.kind) {
        case Recording::End::Kind::kExited:
            say(tr("recorded {1} lines in {2}; the program exited with status {3}",
                   {lines, named(output), std::to_string(end.status)}));
            return kRecorded;
        case Recording::End::Kind::kSignal:
            say(tr("recorded {1} lines in {2}; the program ended {3}",
                   {lines, named(output), recording.howItStopped()}));
            return kRecorded;
        case Recording::End::Kind::kLimit:
            say(tr("recorded {1} lines in {2}; the program was {3}: it would not end",
                   {lines, named(output), recording.howItStopped()}));
            return kStoppedAtALimit;
    }
    return kRecorded;
}

}  // namespace

int RunRecorder::record(const Request& request) {
    const std::optional<std::string> gdb = executable("gdb");
    if (!gdb) {
        say(
            tr("record runs the program under GDB, which is not installed: "
               "sudo apt-get install gdb"));
        return kNotRecorded;
    }
    const std::string& command = request.program.front();
    if (!executable(command)) {
        say(tr("cannot run {1}: {2}", {named(command), std::strerror(errno)}));
        return kNotRecorded;
    }
    int input = -1;
    if (!request.input.empty()) {
        input = open(request.input.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (input >= 0 && fstat(input, &status) == 0 && S_ISDIR(status.st_mode)) {
            close(input);
            input = -1;
            errno = EISDIR;
        }
        if (input < 0) {
            say(tr("cannot open {1}: {2}", {named(request.input), std::strerror(errno)}));
            return kNotRecorded;
        }
    }
    std::string unfinished = request.output + ".XXXXXX";
    const int made = mkstemp(unfinished.data());
    if (made < 0) {
        say(tr("cannot write {1}: {2}", {named(request.output), std::strerror(errno)}));
        if (input >= 0) {
            close(input);
        }
        return kNotRecorded;
    }
    // As any file the user makes: mkstemp's file is the user's alone.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(made, 0666 & ~mask);
    close(made);
    const int status = runGdb(*gdb, request.program, input, unfinished);
    if (input >= 0) {
        close(input);
    }
    std::ifstream written(unfinished, std::ios::binary);
    std::string problem;
    const std::optional<Recording> recording =
        status == 0 ? Recording::read(written, problem) : std::nullopt;
    written.close();
    if (recording && std::rename(unfinished.c_str(), request.output.c_str()) == 0) {
        return reportRecorded(*recording, request.output);
    }
    const int renameError = errno;
    std::remove(unfinished.c_str());
    if (recording) {
        say(tr("cannot write {1}: {2}", {named(request.output), std::strerror(renameError)}));
    } else if (status == kNoDebugInformation) {
        say(
            tr("{1} has no debug information to record: build it with "
               "cmake --workflow --preset changed",
               {named(command)}));
    } else if (status == kEndedBeforeMain) {
        say(tr("{1} ended before its main began: nothing to record", {named(command)}));
    } else {
        say(tr("GDB could not record {1}", {named(command)}) +
            (problem.empty() ? "" : ": " + problem));
    }
    return kNotRecorded;
}
