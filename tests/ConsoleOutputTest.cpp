/*
 * Checks the console output helpers: how pointers are written, how lines mix with C and C++ stream
 * output, that a line is flushed at once and that the first write error is remembered. The tests
 * that call redirectStdoutTo do so inside EXPECT_EXIT, so the changed descriptor and buffering end
 * with the child process. The child passes its verdict back as its exit status, 0 for success.
 */
#include "ConsoleOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>

#include "CapturedOutput.h"
#include "CaseName.h"
#include "TemporaryFolder.h"

namespace {

// The result is only formatted, never dereferenced, so it need not point at an object.
const void* pointerAt(std::uintptr_t address) {
    return reinterpret_cast<const void*>(address);
}

TEST(FormatPointerTest, WritesNullAsZero) {
    EXPECT_EQ(formatPointer(nullptr), "0");
}

TEST(FormatPointerTest, WritesLowercaseHexWithPrefix) {
    EXPECT_EQ(formatPointer(pointerAt(0x1)), "0x1");
    EXPECT_EQ(formatPointer(pointerAt(0xABCDEF)), "0xabcdef");
    EXPECT_EQ(formatPointer(pointerAt(0x5600d4eafc040)), "0x5600d4eafc040");
    // The widest value: 8 bytes give 16 hexadecimal digits, 4 bytes give 8.
    EXPECT_EQ(formatPointer(pointerAt(UINTPTR_MAX)),
              sizeof(void*) == 8 ? "0xffffffffffffffff" : "0xffffffff");
}

TEST(WriteLineTest, EndsLinesInOrderWithCOutput) {
    const std::string output = captureStdout([] {
        writeLine("first");
        // The widths pad 'O' and 7 to two columns, giving " O" and " 7".
        std::printf("[%2c / %2d]\t", 'O', 7);
        writeNewline();
        std::cout << "last";
        endLine();
    });
    EXPECT_EQ(output, "first\n[ O /  7]\t\nlast\n");
}

// Points standard output at `path`, fully buffered, as it is when the game's
// output goes to a file; anything not flushed stays in the buffer.
void redirectStdoutTo(const char* path) {
    // Text buffered earlier must go to the old descriptor; left in the buffer, it would reach the
    // file and change its size.
    std::fflush(stdout);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    close(fd);
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
}

// Gives -1 when the file cannot be examined, which matches no expected size.
off_t fileSize(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 ? status.st_size : -1;
}

struct LineWriter {
    const char* name;
    std::function<void()> write;
    // Bytes expected in the file, newline included: "line" gives 4 + 1 = 5, "cells" gives 6.
    off_t size;
};

void PrintTo(const LineWriter& value, std::ostream* os) {
    *os << value.name;
}

const LineWriter kLineWriters[] = {
    {"WriteLine", [] { writeLine("line"); }, 5},
    {"WriteNewline", [] { writeNewline(); }, 1},
    {"EndLine",
     [] {
         std::cout << "cells";
         endLine();
     },
     6},
};

class LineFlushTest : public testing::TestWithParam<LineWriter> {};

// A prompt must be on screen before the game waits for the answer.
TEST_P(LineFlushTest, PutsTheLineInTheFileAtOnce) {
    const TemporaryFolder folder;
    const std::string path = folder.path("out");
    // The size is taken while the child still runs, so only what the writer itself flushed counts.
    // A line left in the buffer would give size 0 and exit status 1.
    EXPECT_EXIT(
        {
            redirectStdoutTo(path.c_str());
            GetParam().write();
            std::_Exit(fileSize(path.c_str()) == GetParam().size ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(, LineFlushTest, testing::ValuesIn(kLineWriters), CaseName());

TEST(OutputErrorTest, KeepsTheFirstFailure) {
    // Writes to /dev/full fail with ENOSPC. Setting errno to EINTR afterwards shows that
    // outputError() returns a stored reason and not the current errno.
    EXPECT_EXIT(
        {
            const bool noneBefore = outputError() == 0;
            redirectStdoutTo("/dev/full");
            writeLine("lost");
            errno = EINTR;
            const bool reasonKept = outputError() == ENOSPC;
            std::_Exit(noneBefore && reasonKept ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
