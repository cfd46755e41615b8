// The built game played through a pseudo-terminal, as a person plays it:
// each answer is typed only once its prompt is on the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "CaseName.h"
#include "EncodingHint.h"
#include "GameText.h"
#include "GameTranscript.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kPositions[] = "[1] [2] [3] [4] [5] [6]";

// The environment of a terminal whose locale is `locale` alone, or names
// none when it is empty.
std::vector<std::string> environmentWithLocale(const std::string& locale) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const bool names = std::strncmp(*entry, "LC_ALL=", 7) == 0 ||
                           std::strncmp(*entry, "LC_CTYPE=", 9) == 0 ||
                           std::strncmp(*entry, "LANG=", 5) == 0;
        if (!names) {
            environment.emplace_back(*entry);
        }
    }
    if (!locale.empty()) {
        environment.push_back("LANG=" + locale);
    }
    return environment;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

class TerminalGame {
public:
    // With an `outputFile`, standard output goes there, while standard input
    // and standard error stay on the terminal.
    explicit TerminalGame(const std::string& locale, std::vector<std::string> arguments = {},
                          const std::string& outputFile = "") {
        std::vector<std::string> environment = environmentWithLocale(locale);
        arguments.insert(arguments.begin(), "cardgame");
        // Made before the fork: the child only execs.
        const std::vector<char*> argv = pointersTo(arguments);
        const std::vector<char*> envp = pointersTo(environment);
        child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            if (!outputFile.empty()) {
                const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (output < 0 || dup2(output, STDOUT_FILENO) < 0) {
                    _exit(127);
                }
            }
            execve(CARDGAME_EXECUTABLE, argv.data(), envp.data());
            _exit(127);
        }
    }

    ~TerminalGame() {
        if (child > 0 && !exited) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (terminal >= 0) {
            close(terminal);
        }
    }

    TerminalGame(const TerminalGame&) = delete;
    TerminalGame& operator=(const TerminalGame&) = delete;

    bool started() const { return child > 0; }

    // Waits until `text` appears on the screen after what was waited for
    // last; false if it does not within the patience.
    bool waitFor(const std::string& text) {
        const auto deadline = Clock::now() + kHangPatience;
        for (;;) {
            const auto found = screen.find(text, seen);
            if (found != std::string::npos) {
                seen = found + text.size();
                return true;
            }
            if (Clock::now() >= deadline || !readSome(deadline)) {
                return false;
            }
        }
    }

    void type(const std::string& keys) {
        ASSERT_EQ(write(terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads the screen to its end and returns the exit status, -1 if the
    // game did not end by itself.
    int waitForExit() {
        const auto deadline = Clock::now() + kHangPatience;
        while (Clock::now() < deadline && readSome(deadline)) {
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child) {
            return -1;
        }
        exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& text() const { return screen; }

private:
    // False at the end of the output or at the deadline.
    bool readSome(Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0) {
            return false;  // Linux answers EIO once the game has closed the terminal.
        }
        screen.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    int terminal = -1;
    pid_t child = -1;
    bool exited = false;
    std::string screen;
    std::size_t seen = 0;
};

// The terminal ends each line with a carriage return and a newline.
std::string onScreen(const std::string& line) {
    return line + "\r\n";
}

std::vector<int> handNumbers(const std::string& screen, const char* label) {
    const std::regex hand(std::string(R"(\[player \d\]\r\n\r\n)") +
                          R"(((?:\[ [OX] / [ 1-9]\d\]\t){3})\r\n((?:\[ [OX] / [ 1-9]\d\]\t){3}))");
    const std::regex cell(R"(\[ [OX] / ([ 1-9]\d)\])");
    std::smatch found;
    const std::string from = screen.substr(screen.find(std::string(label) + "\r\n"));
    std::vector<int> numbers;
    if (std::regex_search(from, found, hand)) {
        const std::string rows = found[1].str() + found[2].str();
        for (auto it = std::sregex_iterator(rows.begin(), rows.end(), cell);
             it != std::sregex_iterator(); ++it) {
            numbers.push_back(std::stoi((*it)[1].str()));
        }
    }
    return numbers;
}

// Types 7, then 2 and 5, each once its prompt is on the screen, where the
// Korean texts are in `encoding`; the result line must follow.
void playPromptByPrompt(TerminalGame& game, TextEncoding encoding) {
    ASSERT_TRUE(game.started());
    const KoreanTexts& korean = GameText::korean(encoding);
    const std::string positions = onScreen(kPositions);

    ASSERT_TRUE(game.waitFor(onScreen(korean.prompts[0]) + positions)) << game.text();
    game.type("7\r");
    ASSERT_TRUE(game.waitFor(onScreen(korean.invalidChoice) + positions)) << game.text();
    game.type("2\r");
    ASSERT_TRUE(game.waitFor(onScreen(korean.prompts[1]) + positions)) << game.text();
    game.type("5\r");
    EXPECT_EQ(game.waitForExit(), 0);

    const std::vector<int> hand1 = handNumbers(game.text(), "[player 1]");
    const std::vector<int> hand2 = handNumbers(game.text(), "[player 2]");
    ASSERT_EQ(hand1.size(), 6U);
    ASSERT_EQ(hand2.size(), 6U);
    const std::string result = resultLine(hand1[1], hand2[4], encoding);
    EXPECT_TRUE(game.waitFor(onScreen(result))) << game.text();
}

TEST(GameTerminalTest, PlaysPromptByPromptInCp949) {
    TerminalGame game("ko_KR.EUC-KR");
    playPromptByPrompt(game, TextEncoding::kCp949);
}

TEST(GameTerminalTest, PlaysPromptByPromptInUtf8) {
    TerminalGame game("C.UTF-8", {"--encoding", "utf-8"});
    playPromptByPrompt(game, TextEncoding::kUtf8);
    EXPECT_NE(game.text().find(u8"[player 1]은 한 장의 카드를 선택하세요"), std::string::npos);
}

// Whether the game tells a terminal how to read its Korean texts.
struct HintCase {
    const char* name;
    const char* locale;
    std::vector<std::string> arguments;
    bool hinted;
};

void PrintTo(const HintCase& value, std::ostream* os) {
    *os << value.name;
}

const HintCase kHintCases[] = {
    {"Utf8Locale", "C.UTF-8", {}, true},
    {"Utf8LocaleSpelledOtherwise", "en_US.utf8", {}, true},
    {"NoLocale", "", {}, true},
    {"CLocale", "C", {}, true},
    {"EucKrLocale", "ko_KR.EUC-KR", {}, false},
    {"Cp949Locale", "ko_KR.CP949", {}, false},
    {"EncodingGiven", "C.UTF-8", {"--encoding=cp949"}, false},
    {"Utf8Given", "C.UTF-8", {"--encoding", "utf-8"}, false},
};

class GameTerminalHintTest : public testing::TestWithParam<HintCase> {};

TEST_P(GameTerminalHintTest, OneLineBeforeTheGame) {
    TerminalGame game(GetParam().locale, GetParam().arguments);
    ASSERT_TRUE(game.started());
    const std::string startUp = onScreen("Memory Leak? 0");
    const std::string hint = onScreen(EncodingHint::kText);
    ASSERT_TRUE(game.waitFor(startUp)) << game.text();
    EXPECT_EQ(game.text().substr(0, game.text().find(startUp)), GetParam().hinted ? hint : "");
}

INSTANTIATE_TEST_SUITE_P(, GameTerminalHintTest, testing::ValuesIn(kHintCases), CaseName());

// A player at a UTF-8 terminal who saves the game's output to a file is not
// told how to read it on the terminal: the file gets the CP949 bytes.
TEST(GameTerminalOutputFileTest, NoHintWhenTheOutputGoesToAFile) {
    TemporaryFolder folder;
    const std::string saved = folder.path("run.txt");
    TerminalGame game("C.UTF-8", {"--seed", "5"}, saved);
    ASSERT_TRUE(game.started());
    game.type("1 6\n");
    EXPECT_EQ(game.waitForExit(), 0) << game.text();
    EXPECT_EQ(game.text().find(EncodingHint::kText), std::string::npos) << game.text();
    EXPECT_NE(readFile(saved).find(GameText::kPlayer1Prompt), std::string::npos);
}

}  // namespace
