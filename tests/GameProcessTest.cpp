// The built game run as a separate process, with real standard input and its
// real standard output, standard error and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "CaseName.h"
#include "Cp949.h"
#include "GameTranscript.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"

namespace {

// The empty launcher: the game's own path becomes the first word of the command.
const std::vector<std::string> kDirectly;
// A preloaded allocator must stay in place: valgrind would otherwise take over
// every `operator new` it finds.
const std::vector<std::string> kUnderValgrind = {
    VALGRIND_EXECUTABLE,     "--leak-check=full",
    "--show-leak-kinds=all", "--errors-for-leak-kinds=all",
    "--error-exitcode=99",   "--soname-synonyms=somalloc=nouserintercepts"};

// The launcher's words come first and the game's path last, so whatever a caller appends to the
// command becomes an argument of the game.
ProgramSetup gameSetup(const std::vector<std::string>& launcher = kDirectly) {
    ProgramSetup setup;
    setup.command = launcher;
    setup.command.push_back(CARDGAME_EXECUTABLE);
    return setup;
}

ProgramRun runGame(const std::string& input) {
    ProgramSetup setup = gameSetup();
    setup.input = input;
    return runProgram(setup);
}

// Runs under valgrind with its report in a file of its own, so that the
// game's standard error stays as the game wrote it.
struct ValgrindRun {
    ProgramRun run;
    std::string report;
};

ValgrindRun runUnderValgrind(ProgramSetup setup) {
    const TemporaryFolder folder;
    const std::string reportPath = folder.path("valgrind");
    // Valgrind reads its own options only before the program's name, so this one goes right behind
    // the first word. At the end of the command it would reach the game as an argument. The setup
    // must therefore have been made with kUnderValgrind.
    setup.command.insert(setup.command.begin() + 1, "--log-file=" + reportPath);
    ValgrindRun result;
    result.run = runProgram(setup);
    result.report = readFile(reportPath);
    return result;
}

// These are two separate findings: the first line speaks of leaks alone, while the second also
// covers errors such as invalid reads, which can happen even when every block is freed. The whole
// report is shown on failure.
void expectEverythingFreed(const ValgrindRun& valgrind) {
    EXPECT_NE(valgrind.report.find("All heap blocks were freed -- no leaks are possible"),
              std::string::npos)
        << valgrind.report;
    EXPECT_NE(valgrind.report.find("ERROR SUMMARY: 0 errors"), std::string::npos)
        << valgrind.report;
}

// Rejections are counted by line, not by word. In RejectedWordsFirst, "abc" and "0 7" make two for
// player 1 before the 3, and "+2 -1" makes one for player 2 before the 2, hence chose(3, 2, 2, 1).
// A number too long for any integer type is one more rejection. Input that ends before both
// choices are made gives status 1 and names the player who was still to choose.
const GameCase kGameCases[] = {
    {"OneChoicePerLine", "1\n6\n", chose(1, 6), 0, ""},
    {"BothChoicesOnOneLine", "6 1", chose(6, 1), 0, ""},
    {"RejectedWordsFirst", "abc\n0 7\n3\n+2 -1\n2\n", chose(3, 2, 2, 1), 0, ""},
    {"NoInput", "", chose(std::nullopt, std::nullopt), 1, noChoiceLine(1)},
    {"InputEndsBeforePlayerTwo", "4\n", chose(4, std::nullopt), 1, noChoiceLine(2)},
    {"InputEndsAfterARejection", "4\n9999999999999999999999", chose(4, std::nullopt, 0, 1), 1,
     noChoiceLine(2)},
};

ProgramRun runGameWith(const std::vector<std::string>& arguments, const std::string& input = "") {
    ProgramSetup setup = gameSetup();
    setup.command.insert(setup.command.end(), arguments.begin(), arguments.end());
    setup.input = input;
    return runProgram(setup);
}

// Plays one fixed game only to read the hands off its transcript. A transcript that does not fit
// is recorded as a failure, but the test goes on and compares whatever the deal holds by then.
Deal dealOf(const std::vector<std::string>& arguments) {
    Deal deal;
    EXPECT_TRUE(checkTranscript(runGameWith(arguments, "1 6\n").out, chose(1, 6), &deal));
    return deal;
}

class GameProcessTest : public testing::TestWithParam<GameCase> {};

TEST_P(GameProcessTest, WholeGame) {
    const ProgramRun run = runGame(GetParam().input);
    EXPECT_TRUE(checkTranscript(run.out, GetParam().play));
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(run.err, GetParam().errorOutput);
}

INSTANTIATE_TEST_SUITE_P(, GameProcessTest, testing::ValuesIn(kGameCases), CaseName());

struct Comparison {
    const char* name;
    // The sign of player 1's chosen number minus player 2's.
    int order;
};

void PrintTo(const Comparison& value, std::ostream* os) {
    *os << value.name;
}

const Comparison kComparisons[] = {{"PlayerOneHigher", 1}, {"Tie", 0}, {"PlayerTwoHigher", -1}};

// Positions in the two hands whose numbers compare in `order`, if any.
std::optional<std::pair<int, int>> positionsWith(const Deal& deal, int order) {
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            const int a = deal.hands[0][i].number;
            const int b = deal.hands[1][j].number;
            // The difference of the two comparisons is 1, 0 or -1, the same scale as `order`: 3
            // against 8 gives 0 - 1 = -1, and 4 against 4 gives 0.
            if ((a > b) - (a < b) == order) {
                // Hand indices run from 0 to 5, but the players type 1 to 6.
                return std::make_pair(i + 1, j + 1);
            }
        }
    }
    // A proper deal can end here: two hands with no number in common allow no tie. The caller then
    // tries the next seed.
    return std::nullopt;
}

class GameResultTest : public testing::TestWithParam<Comparison> {};

// A first run with a seed shows the hands, a second one with the same seed
// chooses from them. The result line itself is checked by the transcript
// for whichever numbers were chosen.
TEST_P(GameResultTest, HigherAttacksFirst) {
    // Fixed seeds make a rerun look at the same deals, and the bound ends the search if none of
    // them fits.
    for (int seed = 0; seed < 100; ++seed) {
        const std::vector<std::string> seeded = {"--seed", std::to_string(seed)};
        Deal shown;
        // Choosing 1 and 1 merely brings the first game to its end; what is wanted from it is the
        // hands.
        ASSERT_TRUE(checkTranscript(runGameWith(seeded, "1 1\n").out, chose(1, 1), &shown));
        const auto positions = positionsWith(shown, GetParam().order);
        if (positions) {
            const Play play = chose(positions->first, positions->second);
            const ProgramRun run =
                runGameWith(seeded, std::to_string(positions->first) + "\n" +
                                        std::to_string(positions->second) + "\n");
            Deal played;
            ASSERT_TRUE(checkTranscript(run.out, play, &played));
            // The positions were found in the first run's hands, so they lead to the intended
            // comparison only if the second run dealt the same cards.
            EXPECT_EQ(played, shown);
            EXPECT_EQ(run.exitStatus, 0);
            return;
        }
    }
    // Reached when no seed led to the return above. Without it the test would pass although it had
    // compared nothing.
    FAIL() << "no deal of seeds 0 to 99 allowed that comparison";
}

INSTANTIATE_TEST_SUITE_P(, GameResultTest, testing::ValuesIn(kComparisons), CaseName());

class GameUnderValgrindTest : public testing::TestWithParam<GameCase> {};

TEST_P(GameUnderValgrindTest, FreesEveryBlock) {
    ProgramSetup setup = gameSetup(kUnderValgrind);
    setup.input = GetParam().input;
    const ValgrindRun valgrind = runUnderValgrind(setup);
    // Valgrind hands on the game's own status unless it found an error or a leak; then it exits
    // with 99, which no case here expects.
    EXPECT_EQ(valgrind.run.exitStatus, GetParam().exitStatus);
    EXPECT_TRUE(checkTranscript(valgrind.run.out, GetParam().play));
    EXPECT_EQ(valgrind.run.err, GetParam().errorOutput);
    expectEverythingFreed(valgrind);
}

INSTANTIATE_TEST_SUITE_P(, GameUnderValgrindTest,
                         testing::Values(GameCase{"Played", "2\n5\n", chose(2, 5), 0, ""},
                                         GameCase{"EndedByEndOfInput", "x\n",
                                                  chose(std::nullopt, std::nullopt, 1), 1,
                                                  noChoiceLine(1)}),
                         CaseName());

// Makes the game's allocations by `new` fail from the numbered one on, as
// they do when memory is exhausted.
std::vector<std::string> allocationsFailingFrom(int allocation) {
    // Options already set for the test run are kept in front of the added one, since giving the
    // variable a new value would drop them. getenv returns null when it is unset, and a null
    // pointer must not reach the string.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    // The sanitizer runtime must otherwise be the first library loaded.
    return {"LD_PRELOAD=" FAILING_ALLOCATOR, "FAIL_ALLOCATION_FROM=" + std::to_string(allocation),
            std::string("ASAN_OPTIONS=") + (sanitizerOptions ? sanitizerOptions : "") +
                ":verify_asan_link_order=0"};
}

// The text after the colon is the system's message for ENOMEM.
const char kOutOfMemoryLine[] = "The game ran out of memory: Cannot allocate memory\n";

// One way to make the game fail. The exit status is no field because both tests that use these
// rows expect 2. The rows vary where input comes from, where output goes, whether standard error
// is open, and which environment entries are added.
struct FailureCase {
    const char* name;
    InputSource inputSource;
    OutputSink outputSink;
    bool errorClosed;
    std::vector<std::string> environment;
    // Empty when standard error is closed.
    std::string errorOutput;
};

void PrintTo(const FailureCase& value, std::ostream* os) {
    *os << value.name;
}

// Wherever output fails, the input is a pipe that never ends: a game that
// waited for a choice would be stopped by the runner and fail the test.
const FailureCase kFailureCases[] = {
    {"OutputToAFullDevice",
     InputSource::kPipeWithNoInput,
     OutputSink::kFullDevice,
     false,
     {},
     "The game could not write to standard output: No space left on device\n"},
    {"OutputClosed",
     InputSource::kPipeWithNoInput,
     OutputSink::kClosed,
     false,
     {},
     "The game could not write to standard output: Bad file descriptor\n"},
    {"OutputAndErrorClosed", InputSource::kPipeWithNoInput, OutputSink::kClosed, true, {}, ""},
    {"ReaderGoneSigpipeOff",
     InputSource::kPipeWithNoInput,
     OutputSink::kReaderGone,
     false,
     {},
     "The game could not write to standard output: Broken pipe\n"},
    {"InputIsADirectory",
     InputSource::kDirectory,
     OutputSink::kCaptured,
     false,
     {},
     "The game could not read standard input: Is a directory\n"},
    {"Allocation1Fails", InputSource::kText, OutputSink::kCaptured, false,
     allocationsFailingFrom(1), kOutOfMemoryLine},
    {"Allocation26Fails", InputSource::kText, OutputSink::kCaptured, false,
     allocationsFailingFrom(26), kOutOfMemoryLine},
    {"Allocation50Fails", InputSource::kText, OutputSink::kCaptured, false,
     allocationsFailingFrom(50), kOutOfMemoryLine},
};

// Shared by the direct and the valgrind runs, so that both meet the same failure. The input text
// is there for the rows whose source is kText, where the game could play to its end if its
// allocations did not fail.
ProgramSetup failureSetup(const FailureCase& failure, const std::vector<std::string>& launcher) {
    ProgramSetup setup = gameSetup(launcher);
    setup.input = "1 6\n";
    setup.inputSource = failure.inputSource;
    setup.outputSink = failure.outputSink;
    setup.errorClosed = failure.errorClosed;
    setup.environment = failure.environment;
    return setup;
}

class GameFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(GameFailureTest, StatusTwoAndWhy) {
    const ProgramRun run = runProgram(failureSetup(GetParam(), kDirectly));
    // Checked on its own, because a game stopped by the runner would otherwise show up only as an
    // unexpected status.
    EXPECT_FALSE(run.timedOut) << "the game waited for input after its output had failed";
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, GetParam().errorOutput);
}

INSTANTIATE_TEST_SUITE_P(, GameFailureTest, testing::ValuesIn(kFailureCases), CaseName());

class FailureUnderValgrindTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureUnderValgrindTest, FreesAll) {
    const ValgrindRun valgrind = runUnderValgrind(failureSetup(GetParam(), kUnderValgrind));
    EXPECT_FALSE(valgrind.run.timedOut);
    EXPECT_EQ(valgrind.run.exitStatus, 2);
    EXPECT_EQ(valgrind.run.err, GetParam().errorOutput);
    expectEverythingFreed(valgrind);
}

// Valgrind opens files of its own as it starts, so a standard output closed
// before it starts is not closed for the game; the sanitizer build checks
// those cases for leaks instead.
std::vector<FailureCase> failuresValgrindCanRun() {
    std::vector<FailureCase> cases;
    for (const FailureCase& failure : kFailureCases) {
        // Drops OutputClosed and OutputAndErrorClosed; the other six rows keep their order.
        if (failure.outputSink != OutputSink::kClosed) {
            cases.push_back(failure);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, FailureUnderValgrindTest, testing::ValuesIn(failuresValgrindCanRun()),
                         CaseName());

// Runs in the same second deal alike, so the second run's output differs
// from the first's by at most a digit of each chosen number: a limit three
// bytes short of the first falls inside the second's result line.
TEST(GameStopTest, UnwrittenResultIsNoSuccess) {
    const ProgramRun whole = runGame("1 6\n");
    // The limit below is worked out from this run's size, so it would mean nothing if this game
    // had not been played to its end.
    ASSERT_EQ(whole.exitStatus, 0);
    ProgramSetup setup = gameSetup();
    setup.input = "1 6\n";
    // Say the first run wrote 900 bytes: the limit is then 897. The second run wants to write 898
    // to 902 bytes, so it loses at least its final newline and at most five bytes, all of them
    // from the last line.
    setup.outputLimit = static_cast<long>(whole.out.size()) - 3;
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "The game could not write to standard output: File too large\n");
    EXPECT_EQ(run.out.size(), static_cast<std::size_t>(setup.outputLimit));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'),
              std::count(whole.out.begin(), whole.out.end(), '\n') - 1)
        << "every line but the result line is written in full";
}

TEST(GameStopTest, UnreadableInputStopsAtThePrompt) {
    ProgramSetup setup = gameSetup();
    setup.inputSource = InputSource::kDirectory;
    // Neither a choice nor a rejection may appear in the transcript: failing to read is not
    // treated as a wrong answer. The status and the message for this case are checked by the
    // InputIsADirectory row.
    EXPECT_TRUE(checkTranscript(runProgram(setup).out, chose(std::nullopt, std::nullopt)));
}

// Every one of the game's allocations, failed in turn, stops the game cleanly
// with only the cards made so far announced; past the last one, it plays on.
TEST(GameOutOfMemoryTest, AnyAllocationCanFail) {
    // The game makes one allocation by `new` for each card. The extra round, number 51, shows that
    // the count is exact: a game with one more allocation would fail in it and not play on.
    constexpr int kCards = 50;
    // What a game writes when its very first allocation fails. Failing at allocation N leaves N -
    // 1 cards made, so each round adds one line for the next: at N = 3 this line is followed by
    // "CCard()" twice.
    std::string expectedOutput = "Memory Leak? 0\n";
    for (int allocation = 1; allocation <= kCards + 1; ++allocation) {
        ProgramSetup setup = gameSetup();
        setup.input = "1 6\n";
        setup.environment = allocationsFailingFrom(allocation);
        const ProgramRun run = runProgram(setup);
        if (allocation > kCards) {
            EXPECT_TRUE(checkTranscript(run.out, chose(1, 6)));
            EXPECT_EQ(run.exitStatus, 0);
            break;
        }
        // Adds the number of the round to any failure below, since the same three checks run fifty
        // times.
        SCOPED_TRACE("allocation " + std::to_string(allocation));
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, kOutOfMemoryLine);
        EXPECT_EQ(run.out, expectedOutput);
        expectedOutput += "CCard()\n";
    }
}

// Like cat or grep, the game is ended by SIGPIPE when the reader of its
// output goes away, unless that signal is ignored (see GameFailureTest).
TEST(GameStopTest, AReaderThatGoesAwayEndsTheGameBySignal) {
    ProgramSetup setup = gameSetup();
    setup.input = "1 6\n";
    // With kReaderGone, in kFailureCases, the write fails and the game can still say so. Here the
    // signal ends the process during the write, so there is no message and standard error stays
    // empty.
    setup.outputSink = OutputSink::kReaderGoneAndSignalled;
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.signal, SIGPIPE);
    EXPECT_EQ(run.err, "");
}

TEST(GameCommandLineTest, ASeedDealsTheSameCardsEveryTime) {
    const Deal first = dealOf({"--seed", "20261215"});
    EXPECT_EQ(dealOf({"--seed", "20261215"}), first);
    EXPECT_EQ(dealOf({"--seed=20261215"}), first);
    // A neighbouring seed has to deal other cards; otherwise a game that ignored the number would
    // pass the checks above.
    EXPECT_FALSE(dealOf({"--seed", "20261216"}) == first);
}

// Without --seed the deal follows the clock: it is the deal of the seed
// that is the second the game started in.
TEST(GameCommandLineTest, WithoutASeedTheClockDeals) {
    // The clock is read on both sides of the run, because the game may start in a later second
    // than the test. With 100 before and 101 after, seeds 100 and 101 are both tried, and one of
    // them has to give the same deal.
    const std::time_t before = std::time(nullptr);
    const Deal byClock = dealOf({});
    const std::time_t after = std::time(nullptr);
    bool found = false;
    for (std::time_t second = before; second <= after && !found; ++second) {
        found = dealOf({"--seed", std::to_string(second)}) == byClock;
    }
    EXPECT_TRUE(found) << "no second from " << before << " to " << after << " deals so";
}

// A seed is cut to the generator's width as the clock's seconds are: the
// largest one deals as 2^32 - 1 does.
TEST(GameCommandLineTest, TheLargestSeedIsTaken) {
    // The first seed is 2^64 - 1. Its low 32 bits are all ones, which is 4294967295.
    EXPECT_EQ(dealOf({"--seed", "18446744073709551615"}), dealOf({"--seed", "4294967295"}));
}

// Pointer values differ from run to run.
std::string withoutPointers(const std::string& trace) {
    // Each pointer becomes a fixed mark and is not just removed, so a pointer missing from one of
    // two traces still shows as a difference. The number of its digits no longer matters. A null
    // pointer written as plain "0" has no prefix and stays as it is.
    return std::regex_replace(trace, std::regex("0x[0-9a-f]+"), "0x?");
}

// With --encoding utf-8 the game writes what iconv -f cp949 -t utf-8 makes
// of its CP949 output, and ends the same way.
class GameUtf8Test : public testing::TestWithParam<GameCase> {};

TEST_P(GameUtf8Test, IsTheCp949OutputConverted) {
    for (const char* seed : {"0", "5", "20261215", "18446744073709551615"}) {
        SCOPED_TRACE(seed);
        // No --encoding is given here, so the comparison also depends on CP949 being what the game
        // writes by default.
        const ProgramRun cp949 = runGameWith({"--seed", seed}, GetParam().input);
        const ProgramRun utf8 =
            runGameWith({"--seed", seed, "--encoding", "utf-8"}, GetParam().input);
        const std::optional<std::string> converted = Cp949::toUtf8(cp949.out);
        // The lines below dereference the result, which is undefined for an empty optional, so the
        // test has to stop here.
        ASSERT_TRUE(converted.has_value());
        // Output of nothing but ASCII would come through the conversion unchanged, and then a game
        // that ignored --encoding would pass. This makes sure there was something to convert.
        EXPECT_NE(*converted, cp949.out);
        EXPECT_EQ(withoutPointers(utf8.out), withoutPointers(*converted));
        EXPECT_EQ(utf8.exitStatus, GetParam().exitStatus);
        EXPECT_EQ(utf8.err, GetParam().errorOutput);
        EXPECT_EQ(cp949.exitStatus, GetParam().exitStatus);
    }
}

INSTANTIATE_TEST_SUITE_P(, GameUtf8Test, testing::ValuesIn(kGameCases), CaseName());

// How --encoding may be spelled; the last one given counts.
struct EncodingSpelling {
    const char* name;
    std::vector<std::string> arguments;
    // False means CP949 output. The EUC-KR spellings belong here too: they are expected to give
    // the same bytes as the default.
    bool utf8;
};

void PrintTo(const EncodingSpelling& value, std::ostream* os) {
    *os << value.name;
}

const EncodingSpelling kEncodingSpellings[] = {
    {"Utf8", {"--encoding", "utf-8"}, true},
    {"Utf8WithoutHyphen", {"--encoding=utf8"}, true},
    {"Utf8InCapitals", {"--encoding", "UTF-8"}, true},
    {"Cp949", {"--encoding", "cp949"}, false},
    {"EucKr", {"--encoding=EUC-KR"}, false},
    {"EucKrWithoutHyphen", {"--encoding", "euckr"}, false},
    {"LastOneCounts", {"--encoding", "utf-8", "--encoding=Cp949"}, false},
    {"LastOneCountsAfterTheSeed",
     {"--encoding", "cp949", "--seed", "9", "--encoding", "utf8"},
     true},
};

class GameEncodingTest : public testing::TestWithParam<EncodingSpelling> {};

TEST_P(GameEncodingTest, WritesTheKoreanTextsSo) {
    // The row's own arguments follow this seed. LastOneCountsAfterTheSeed gives --seed once more,
    // also with 9, so its cards still match those of the reference run below.
    std::vector<std::string> arguments = {"--seed", "9"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const ProgramRun run = runGameWith(arguments, "1 6\n");
    const ProgramRun cp949 = runGameWith({"--seed", "9"}, "1 6\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // A failed conversion becomes an empty text, which the output of a finished game cannot equal,
    // so the test then fails at the comparison.
    const std::string expected =
        GetParam().utf8 ? Cp949::toUtf8(cp949.out).value_or("") : cp949.out;
    EXPECT_EQ(withoutPointers(run.out), withoutPointers(expected));
}

INSTANTIATE_TEST_SUITE_P(, GameEncodingTest, testing::ValuesIn(kEncodingSpellings), CaseName());

TEST(GameCommandLineTest, HelpAndVersionAnswerAndPlayNothing) {
    const ProgramRun help = runGameWith({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the output begins with this text; anything else gives npos.
    EXPECT_EQ(help.out.rfind(
                  "Usage: cardgame [--seed N] [--encoding cp949|utf-8] [--help] [--version]\n", 0),
              0U);
    EXPECT_NE(help.out.find("\n  --seed N "), std::string::npos);
    EXPECT_NE(help.out.find("\n  --encoding ENC\n"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const ProgramRun version = runGameWith({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // regex_match has to cover the whole output, so one line with three numbers is all that may be
    // written, and no game may follow it.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("cardgame [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
}

struct BadCommandLine {
    const char* name;
    std::vector<std::string> arguments;
    // The middle of the expected message: the test puts "cardgame: " in front of it and the usage
    // text behind it.
    const char* problem;
};

void PrintTo(const BadCommandLine& value, std::ostream* os) {
    *os << value.name;
}

// SeedTooLarge is 2^64, one above the largest seed that is taken. An empty value after the equals
// sign is reported as a bad value, while an option with nothing after it is reported as lacking
// one.
const BadCommandLine kBadCommandLines[] = {
    {"UnknownOption", {"--verbose"}, "unrecognized option '--verbose'"},
    {"Operand", {"1"}, "unexpected argument '1'"},
    {"SeedWithoutANumber", {"--seed"}, "option '--seed' requires a number"},
    {"SeedNotANumber", {"--seed", "abc"}, "invalid seed 'abc'"},
    {"NegativeSeed", {"--seed", "-1"}, "invalid seed '-1'"},
    {"EmptySeed", {"--seed="}, "invalid seed ''"},
    {"SeedTooLarge", {"--seed", "18446744073709551616"}, "invalid seed '18446744073709551616'"},
    {"EncodingWithoutAName", {"--encoding"}, "option '--encoding' requires cp949 or utf-8"},
    {"UnknownEncoding", {"--encoding", "latin1"}, "invalid encoding 'latin1': give cp949 or utf-8"},
    {"EmptyEncoding", {"--encoding="}, "invalid encoding '': give cp949 or utf-8"},
    {"Utf16", {"--encoding=utf-16"}, "invalid encoding 'utf-16': give cp949 or utf-8"},
};

class GameBadCommandLineTest : public testing::TestWithParam<BadCommandLine> {};

TEST_P(GameBadCommandLineTest, UsageLine) {
    // The input would be enough for a whole game, so an empty standard output shows that the
    // command line was refused before anything was played.
    const ProgramRun run = runGameWith(GetParam().arguments, "1 6\n");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    // The allowed range is named only when a value was given and refused: "invalid seed 'abc'"
    // starts with the prefix, "option '--seed' requires a number" does not.
    const std::string seedRange = std::string(GetParam().problem).rfind("invalid seed", 0) == 0
                                      ? ": give a whole number from 0 to 18446744073709551615"
                                      : "";
    EXPECT_EQ(run.err, std::string("cardgame: ") + GetParam().problem + seedRange +
                           "; Usage: cardgame [--seed N] [--encoding cp949|utf-8] [--help] "
                           "[--version]\n");
}

INSTANTIATE_TEST_SUITE_P(, GameBadCommandLineTest, testing::ValuesIn(kBadCommandLines), CaseName());

// Both programs read every argument before answering: a stray one is a
// usage error wherever it stands, and --help outranks --version.
enum class Answer { kHelp, kVersion, kUsageError };

struct ArgumentOrder {
    const char* name;
    // The path of either the game or the trace reader; the test derives from it which wording to
    // expect.
    const char* program;
    std::vector<std::string> arguments;
    Answer answer;
};

void PrintTo(const ArgumentOrder& value, std::ostream* os) {
    *os << value.name;
}

// GameHelpThenBadSeed and GameHelpThenBadEncoding show that a bad value is refused even after
// --help. GameVersionThenHelp has --help in second place, so it is not simply the first option
// that wins.
const ArgumentOrder kArgumentOrders[] = {
    {"GameVersionThenStray", CARDGAME_EXECUTABLE, {"--version", "extra"}, Answer::kUsageError},
    {"GameStrayThenVersion", CARDGAME_EXECUTABLE, {"extra", "--version"}, Answer::kUsageError},
    {"GameHelpThenBadSeed", CARDGAME_EXECUTABLE, {"--help", "--seed", "x"}, Answer::kUsageError},
    {"GameHelpThenSeed", CARDGAME_EXECUTABLE, {"--help", "--seed", "5"}, Answer::kHelp},
    {"GameHelpThenBadEncoding",
     CARDGAME_EXECUTABLE,
     {"--help", "--encoding", "x"},
     Answer::kUsageError},
    {"GameEncodingThenVersion",
     CARDGAME_EXECUTABLE,
     {"--encoding=utf-8", "--version"},
     Answer::kVersion},
    {"GameEncodingThenStray",
     CARDGAME_EXECUTABLE,
     {"--encoding", "utf-8", "x"},
     Answer::kUsageError},
    {"GameSeedThenVersion", CARDGAME_EXECUTABLE, {"--seed=5", "--version"}, Answer::kVersion},
    {"GameVersionThenHelp", CARDGAME_EXECUTABLE, {"--version", "--help"}, Answer::kHelp},
    {"ReaderVersionThenStray",
     CARDGAME_TRACE_EXECUTABLE,
     {"--version", "extra"},
     Answer::kUsageError},
    {"ReaderStrayThenVersion",
     CARDGAME_TRACE_EXECUTABLE,
     {"extra", "--version"},
     Answer::kUsageError},
    {"ReaderHelpThenUnknownOption",
     CARDGAME_TRACE_EXECUTABLE,
     {"--help", "--all"},
     Answer::kUsageError},
    {"ReaderFileThenStray", CARDGAME_TRACE_EXECUTABLE, {"text", "-", "extra"}, Answer::kUsageError},
    {"ReaderCommandThenHelp", CARDGAME_TRACE_EXECUTABLE, {"check", "--help"}, Answer::kHelp},
    {"ReaderHelpThenCommand", CARDGAME_TRACE_EXECUTABLE, {"--help", "dot", "-"}, Answer::kHelp},
    {"ReaderCommandThenVersion",
     CARDGAME_TRACE_EXECUTABLE,
     {"text", "--version"},
     Answer::kVersion},
};

class ArgumentOrderTest : public testing::TestWithParam<ArgumentOrder> {};

TEST_P(ArgumentOrderTest, Answer) {
    // Set up by hand, because gameSetup() would always run the game and some rows run the reader.
    ProgramSetup setup;
    setup.command = {GetParam().program};
    setup.command.insert(setup.command.end(), GetParam().arguments.begin(),
                         GetParam().arguments.end());
    setup.input = "1 6\n";
    const ProgramRun run = runProgram(setup);
    // Made a std::string first, since == between two character pointers would compare addresses
    // and not the text.
    const bool game = std::string(GetParam().program) == CARDGAME_EXECUTABLE;
    switch (GetParam().answer) {
        case Answer::kHelp:
            EXPECT_EQ(run.exitStatus, 0);
            // The game writes "Usage:" with a capital and the reader "usage:" without one, so each
            // needs its own expected start.
            EXPECT_EQ(run.out.rfind(game ? "Usage: cardgame [" : "usage: cardgame-trace ", 0), 0U)
                << run.out;
            EXPECT_EQ(run.err, "");
            break;
        case Answer::kVersion:
            EXPECT_EQ(run.exitStatus, 0);
            EXPECT_TRUE(std::regex_match(
                run.out, std::regex(game ? "cardgame [0-9.]+\n" : "cardgame-trace [0-9.]+\n")))
                << run.out;
            EXPECT_EQ(run.err, "");
            break;
        case Answer::kUsageError:
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_EQ(run.out, "");
            // Exactly one newline: either program has to put its whole complaint on a single line.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            // The game starts its complaint with its own name, the reader with its usage text.
            EXPECT_EQ(run.err.rfind(game ? "cardgame: " : "usage: cardgame-trace ", 0), 0U)
                << run.err;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(, ArgumentOrderTest, testing::ValuesIn(kArgumentOrders), CaseName());

}  // namespace
