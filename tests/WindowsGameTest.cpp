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
#include "MissingTool.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"

namespace {

// The tools can be named in the environment instead, so that a missing or
// broken one can be tried: an empty name is a missing tool.
std::string setting(const char* name, const char* builtIn) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : builtIn;
}

class WindowsGameTest : public testing::Test {
protected:
    // One Wine prefix for every case: making one takes seconds, and its
    // first start writes Wine's own messages on standard error. A prefix
    // that cannot be made fails every case.
    void SetUp() override {
        if (const std::string missing = whatIsMissing(); !missing.empty()) {
            SKIP_FOR_MISSING_TOOL(missing);
        }
        if (!prefix) {
            prefix = new TemporaryFolder;
            ProgramSetup boot = wineSetup({wine(), "wineboot", "--init"});
            boot.patience = std::chrono::seconds(120);
            const ProgramRun run = runProgram(boot);
            if (run.timedOut || run.exitStatus != 0) {
                bootFailure = new std::string(
                    (run.timedOut ? "wineboot took over 120 s: " : "wineboot failed: ") + run.err);
            }
        }
        if (bootFailure != nullptr) {
            FAIL() << *bootFailure;
        }
    }

    static void TearDownTestSuite() {
        if (prefix == nullptr) {
            return;
        }
        runProgram(
            wineSetup({setting("CARDGAME_TEST_WINESERVER", WINESERVER_EXECUTABLE), "--kill"}));
        delete prefix;
        prefix = nullptr;
        delete bootFailure;
        bootFailure = nullptr;
    }

    static ProgramRun runGame(const std::string& input) {
        ProgramSetup setup = wineSetup({wine(), windowsProgram()});
        setup.input = input;
        return runProgram(setup);
    }

private:
    static std::string wine() { return setting("CARDGAME_TEST_WINE", WINE_EXECUTABLE); }
    static std::string windowsProgram() {
        return setting("CARDGAME_TEST_WINDOWS_PROGRAM", CARDGAME_WINDOWS_EXECUTABLE);
    }

    static std::string whatIsMissing() {
        if (wine().empty()) {
            return "Wine is not installed (apt-get install wine64); the Windows program was "
                   "not run";
        }
        if (!std::ifstream(windowsProgram())) {
            return "there is no " + windowsProgram() +
                   ": build it first with cmake --workflow --preset windows-x86_64";
        }
        return "";
    }

    static ProgramSetup wineSetup(std::vector<std::string> command) {
        ProgramSetup setup;
        setup.command = std::move(command);
        setup.environment = {"WINEPREFIX=" + prefix->path("wine"), "WINEDEBUG=-all"};
        return setup;
    }

    static TemporaryFolder* prefix;
    static std::string* bootFailure;
};

TemporaryFolder* WindowsGameTest::prefix = nullptr;
std::string* WindowsGameTest::bootFailure = nullptr;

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
