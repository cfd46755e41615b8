// The 32-bit Linux program run with real standard input, its whole output
// checked by the same checker as the 64-bit program's. Where the kernel
// cannot run 32-bit programs, it runs under qemu-i386-static.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CaseName.h"
#include "GameTranscript.h"
#include "MissingTool.h"
#include "ProgramRun.h"

namespace {

// How the program is started here: directly, or under qemu; empty when it
// cannot be.
std::vector<std::string> launcher() {
    ProgramSetup probe;
    probe.command = {CARDGAME_LINUX_I686_EXECUTABLE, "--version"};
    // A program that cannot be started at all ends with 127 and writes
    // nothing.
    const ProgramRun run = runProgram(probe);
    if (run.exitStatus == 0) {
        return {};
    }
    if (!std::string(QEMU_I386_EXECUTABLE).empty()) {
        return {QEMU_I386_EXECUTABLE};
    }
    return {"cannot run"};
}

class Linux32GameTest : public testing::TestWithParam<GameCase> {
protected:
    void SetUp() override {
        if (!std::ifstream(CARDGAME_LINUX_I686_EXECUTABLE)) {
            SKIP_FOR_MISSING_TOOL("there is no " CARDGAME_LINUX_I686_EXECUTABLE
                                  ": install g++-multilib and build it with cmake --workflow "
                                  "--preset linux-i686");
        }
        m_launcher = launcher();
        if (m_launcher == std::vector<std::string>{"cannot run"}) {
            SKIP_FOR_MISSING_TOOL(
                "this kernel cannot run 32-bit programs and qemu-i386-static is not "
                "installed: apt-get install qemu-user-static");
        }
    }

    std::vector<std::string> m_launcher;
};

const GameCase kGameCases[] = {
    {"Played", "2\n5\n", chose(2, 5), 0, ""},
    {"RejectedWords", "abc\n0 7\n3\n+2 -1\n2\n", chose(3, 2, 2, 1), 0, ""},
    {"InputEnds", "4\n", chose(4, std::nullopt), 1, noChoiceLine(2)},
};

TEST_P(Linux32GameTest, PlaysWith32BitPointers) {
    ProgramSetup setup;
    setup.command = m_launcher;
    setup.command.push_back(CARDGAME_LINUX_I686_EXECUTABLE);
    setup.input = GetParam().input;
    const ProgramRun run = runProgram(setup);
    EXPECT_TRUE(checkTranscript(run.out, GetParam().play));
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(run.err, GetParam().errorOutput);
    EXPECT_NE(run.out.find("m_top  : 0x"), std::string::npos);
    for (std::size_t at = run.out.find("0x"); at != std::string::npos;
         at = run.out.find("0x", at + 2)) {
        const std::size_t digits = run.out.find_first_not_of("0123456789abcdef", at + 2) - at - 2;
        ASSERT_LE(digits, 8U) << "a pointer wider than 32 bits at byte " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(, Linux32GameTest, testing::ValuesIn(kGameCases), CaseName());

}  // namespace
