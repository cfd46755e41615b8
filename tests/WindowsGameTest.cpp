// The 64-bit Windows program run under Wine with real standard input, its
// whole standard output checked by the same checker as the Linux program's.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CaseName.h"
#include "Cp949.h"
#include "GameTranscript.h"
#include "ProgramRun.h"

namespace {

class WindowsGameTest : public testing::Test {
protected:
    // One Wine prefix for every case: making one takes seconds, and its
    // first start writes Wine's own messages on standard error.
    static void SetUpTestSuite() {
        if (!readyToRun()) {
            return;
        }
        prefix = new std::string(temporaryPath("wine_prefix"));
        ProgramSetup boot = wineSetup({WINE_EXECUTABLE, "wineboot", "--init"});
        boot.patience = std::chrono::seconds(120);
        const ProgramRun run = runProgram(boot);
        ASSERT_EQ(run.exitStatus, 0) << "wineboot failed: " << run.err;
    }

    static void TearDownTestSuite() {
        if (prefix == nullptr) {
            return;
        }
        runProgram(wineSetup({WINESERVER_EXECUTABLE, "--kill"}));
        std::system(("rm -rf '" + *prefix + "'").c_str());
        delete prefix;
        prefix = nullptr;
    }

    void SetUp() override {
        if (const std::string missing = whatIsMissing(); !missing.empty()) {
            if (runningInCi()) {
                FAIL() << missing;
            }
            GTEST_SKIP() << missing;
        }
    }

    static ProgramRun runGame(const std::string& input) {
        ProgramSetup setup = wineSetup({WINE_EXECUTABLE, CARDGAME_WINDOWS_EXECUTABLE});
        setup.input = input;
        return runProgram(setup);
    }

private:
    static std::string whatIsMissing() {
        if (std::string(WINE_EXECUTABLE).empty()) {
            return "Wine is not installed (apt-get install wine64); the Windows program was "
                   "not run";
        }
        if (!std::ifstream(CARDGAME_WINDOWS_EXECUTABLE)) {
            return "there is no " CARDGAME_WINDOWS_EXECUTABLE
                   ": build it first with cmake --workflow --preset windows-x86_64";
        }
        return "";
    }

    static bool readyToRun() { return whatIsMissing().empty(); }

    static ProgramSetup wineSetup(std::vector<std::string> command) {
        ProgramSetup setup;
        setup.command = std::move(command);
        setup.environment = {"WINEPREFIX=" + *prefix, "WINEDEBUG=-all"};
        return setup;
    }

    static std::string* prefix;
};

std::string* WindowsGameTest::prefix = nullptr;

const GameCase kGameCases[] = {
    {"OneChoicePerLine", "2\n5\n", chose(2, 5), 0, ""},
    {"BothChoicesOnOneLine", "1 6", chose(1, 6), 0, ""},
    {"RejectedWordsFirst", "abc\n0 7\n3\n+2 -1\n2\n", chose(3, 2, 2, 1), 0, ""},
    {"CrlfInput", "x\r\n4\r\n6\r\n", chose(4, 6, 1, 0), 0, ""},
    {"InputEndsBeforePlayerOne", "", chose(std::nullopt, std::nullopt), 1, noChoiceLine(1, "\r\n")},
    {"InputEndsBeforePlayerTwo", "4\n", chose(4, std::nullopt), 1, noChoiceLine(2, "\r\n")},
};

class WindowsGameCaseTest : public WindowsGameTest, public testing::WithParamInterface<GameCase> {};

TEST_P(WindowsGameCaseTest, PlaysAsOnLinuxWithCrlfLineEnds) {
    const ProgramRun run = runGame(GetParam().input);
    EXPECT_TRUE(checkTranscript(run.out, GetParam().play));
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(run.err, GetParam().errorOutput);

    const auto lineFeeds = std::count(run.out.begin(), run.out.end(), '\n');
    std::size_t crlfs = 0;
    for (std::size_t at = run.out.find("\r\n"); at != std::string::npos;
         at = run.out.find("\r\n", at + 2)) {
        ++crlfs;
    }
    EXPECT_GT(lineFeeds, 200);
    EXPECT_EQ(crlfs, static_cast<std::size_t>(lineFeeds)) << "a line does not end in CRLF";
    for (const char* korean :
         {"플레이어1의 6장의 카드 리스트 목록", "[player 1]은 한 장의 카드를 선택하세요"}) {
        const std::optional<std::string> bytes = Cp949::fromUtf8(korean);
        ASSERT_TRUE(bytes);
        EXPECT_NE(run.out.find("\r\n" + *bytes + "\r\n"), std::string::npos) << korean;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, WindowsGameCaseTest, testing::ValuesIn(kGameCases), CaseName());

}  // namespace
