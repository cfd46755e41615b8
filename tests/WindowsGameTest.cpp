// The 64-bit and 32-bit Windows programs run under Wine with real standard
// input, their whole standard output checked by the same checker as the
// Linux program's. The 32-bit one needs Wine's 32-bit side, and a kernel
// that runs 32-bit programs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "CaseName.h"
#include "Cp949.h"
#include "GameTranscript.h"
#include "MissingTool.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"
#include "TraceChecker.h"

namespace {

// The tools can be named in the environment instead, so that a missing or
// broken one can be tried: an empty name is a missing tool.
std::string setting(const char* name, const char* builtIn) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : builtIn;
}

// A Windows program and the side of Wine that runs it.
struct WindowsProgram {
    const char* name;
    const char* wineSetting;
    const char* builtInWine;
    const char* winePackage;
    const char* builtInProgram;
    const char* preset;

    [[nodiscard]] std::string wine() const { return setting(wineSetting, builtInWine); }
    [[nodiscard]] std::string program() const {
        return setting("CARDGAME_TEST_WINDOWS_PROGRAM", builtInProgram);
    }
};

const WindowsProgram kPrograms[] = {
    {"X86_64", "CARDGAME_TEST_WINE", WINE_EXECUTABLE, "wine64", CARDGAME_WINDOWS_EXECUTABLE,
     "windows-x86_64"},
    {"I686", "CARDGAME_TEST_WINE32", WINE32_EXECUTABLE,
     "wine32:i386, after dpkg --add-architecture i386", CARDGAME_WINDOWS_I686_EXECUTABLE,
     "windows-i686"},
};

using WindowsCase = std::tuple<WindowsProgram, GameCase>;

std::string caseName(const testing::TestParamInfo<WindowsCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// One Wine prefix for every case of a process: making one takes seconds, and
// its first start writes Wine's own messages on standard error. A prefix
// that cannot be made fails every case.
class WindowsGameTest : public testing::TestWithParam<WindowsCase> {
protected:
    void SetUp() override {
        const WindowsProgram& windows = std::get<0>(GetParam());
        if (windows.wine().empty()) {
            SKIP_FOR_MISSING_TOOL("Wine is not installed (apt-get install " +
                                  std::string(windows.winePackage) +
                                  "); the Windows program was not run");
        }
        if (!std::ifstream(windows.program())) {
            SKIP_FOR_MISSING_TOOL("there is no " + windows.program() +
                                  ": build it first with cmake --workflow --preset " +
                                  windows.preset);
        }
        if (!prefix) {
            prefix = new TemporaryFolder;
            // A loader that cannot be started at all ends with 127.
            ProgramSetup probe = wineSetup({windows.wine(), "--version"});
            if (runProgram(probe).exitStatus == 127) {
                kernelCannotRun = true;
            } else {
                ProgramSetup boot = wineSetup({windows.wine(), "wineboot", "--init"});
                boot.patience = std::chrono::seconds(120);
                const ProgramRun run = runProgram(boot);
                if (run.timedOut || run.exitStatus != 0) {
                    bootFailure = new std::string(
                        (run.timedOut ? "wineboot took over 120 s: " : "wineboot failed: ") +
                        run.err);
                }
            }
        }
        if (kernelCannotRun) {
            SKIP_FOR_THIS_MACHINE("this kernel cannot start " + windows.wine() +
                                  ": it runs no 32-bit programs");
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

    // `locale`, when given, is the locale Wine starts with, which sets the
    // Windows it shows: its language and its code page. `language` is
    // LANGUAGE, which comes first; where the tester has one, it is cleared.
    [[nodiscard]] ProgramRun runGame(const std::string& input, std::uint64_t seed,
                                     const std::string& locale = "",
                                     const std::string& language = "") const {
        const WindowsProgram& windows = std::get<0>(GetParam());
        ProgramSetup setup =
            wineSetup({windows.wine(), windows.program(), "--seed", std::to_string(seed)});
        setup.input = input;
        if (!locale.empty()) {
            setup.environment.push_back("LANGUAGE=" + language);
            setup.environment.push_back("LC_ALL=" + locale);
        }
        return runProgram(setup);
    }

private:
    static ProgramSetup wineSetup(std::vector<std::string> command) {
        ProgramSetup setup;
        setup.command = std::move(command);
        setup.environment = {"WINEPREFIX=" + prefix->path("wine"), "WINEDEBUG=-all"};
        return setup;
    }

    static TemporaryFolder* prefix;
    static std::string* bootFailure;
    static bool kernelCannotRun;
};

TemporaryFolder* WindowsGameTest::prefix = nullptr;
std::string* WindowsGameTest::bootFailure = nullptr;
bool WindowsGameTest::kernelCannotRun = false;

const GameCase kGameCases[] = {
    {"OneChoicePerLine", "2\n5\n", chose(2, 5), 0, ""},
    {"BothChoicesOnOneLine", "1 6", chose(1, 6), 0, ""},
    {"RejectedWordsFirst", "abc\n0 7\n3\n+2 -1\n2\n", chose(3, 2, 2, 1), 0, ""},
    {"CrlfInput", "x\r\n4\r\n6\r\n", chose(4, 6, 1, 0), 0, ""},
    {"InputEndsBeforePlayerOne", "", chose(std::nullopt, std::nullopt), 1, noChoiceLine(1, "\r\n")},
    {"InputEndsBeforePlayerTwo", "4\n", chose(4, std::nullopt), 1, noChoiceLine(2, "\r\n")},
};

// Each case deals from a seed of its own, from both ends of the range, and
// must be that seed's deal as Microsoft's rand deals it.
std::uint64_t seedOf(const GameCase& game) {
    const auto at =
        static_cast<std::size_t>(std::find_if(std::begin(kGameCases), std::end(kGameCases),
                                              [&game](const GameCase& other) {
                                                  return std::string_view(other.name) == game.name;
                                              }) -
                                 std::begin(kGameCases));
    const std::uint64_t seeds[] = {0U, 1U, 42U, 2026U, 4294967295U, 18446744073709551615U};
    static_assert(std::size(seeds) == std::size(kGameCases));
    return seeds[at];
}

TEST_P(WindowsGameTest, PlaysAsOnLinuxWithCrlfLineEnds) {
    const GameCase& game = std::get<1>(GetParam());
    const ProgramRun run = runGame(game.input, seedOf(game));
    EXPECT_TRUE(checkTranscript(run.out, game.play));
    std::istringstream trace(run.out);
    TraceChecker checker;
    checker.expectDealOf(seedOf(game));
    const TraceVerdict verdict = checker.check(trace);
    EXPECT_EQ(verdict.summary.dealer, Dealer::kWindows);
    EXPECT_EQ(run.exitStatus, game.exitStatus);
    EXPECT_EQ(run.err, game.errorOutput);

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

// A Korean Windows gets the game's own words in Korean, in its code page,
// and the same trace.
TEST_P(WindowsGameTest, SpeaksKoreanOnAKoreanWindows) {
    const GameCase& game = std::get<1>(GetParam());
    const ProgramRun run = runGame(game.input, seedOf(game), "ko_KR.UTF-8");
    EXPECT_TRUE(checkTranscript(run.out, game.play));
    EXPECT_EQ(run.exitStatus, game.exitStatus);
    if (game.errorOutput.empty()) {
        EXPECT_EQ(run.err, "");
        return;
    }
    const std::string player = game.errorOutput.substr(game.errorOutput.find("player ") + 7, 1);
    const std::optional<std::string> korean =
        Cp949::fromUtf8("입력이 끝나기 전에 플레이어 " + player +
                        "의 선택이 입력되지 않았습니다. 승부를 정할 수 없습니다.");
    ASSERT_TRUE(korean);
    EXPECT_EQ(run.err, *korean + "\r\n");
}

// LANGUAGE, where it is set, names the language before the locale does, as
// GNU gettext has it on Windows: English on a Korean Windows. Only a run
// whose input ends early says something in words.
TEST_P(WindowsGameTest, TakesItsLanguageFromLanguageFirst) {
    const GameCase& game = std::get<1>(GetParam());
    if (game.errorOutput.empty()) {
        return;
    }
    const ProgramRun run = runGame(game.input, seedOf(game), "ko_KR.UTF-8", "en");
    EXPECT_TRUE(checkTranscript(run.out, game.play));
    EXPECT_EQ(run.err, game.errorOutput);
}

INSTANTIATE_TEST_SUITE_P(, WindowsGameTest,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kGameCases)),
                         caseName);

}  // namespace
