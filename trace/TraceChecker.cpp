/*
 * Walks a trace once from top to bottom, comparing its lines with what the game must print at that
 * point. check() builds a walk on the stream, and readGame() calls the readers in print order;
 * they take lines through takeIfAny(), which also passes checked lines to the observer. Later
 * readers rely on what earlier ones gathered: the listing gives the stacked cards and the hand,
 * the push pointers give the draws, and the hand gives the numbers a result may hold. The first
 * mismatch throws Broken, which check() turns into the verdict.
 */
#include "TraceChecker.h"

#include <algorithm>
#include <set>

#include "Cp949.h"
#include "LineSource.h"
#include "TextCursor.h"

namespace {

constexpr int kSetSize = 25;
constexpr int kHandSize = 6;
constexpr int kCardsPerRow = 3;
constexpr int kHighestNumber = 12;
// Each number from 1 to 12 twice and 3 a third time, which makes 25. readPlayerConstruction() also
// relies on the order, readListing() only on how often each number occurs.
constexpr int kSetNumbers[kSetSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 11, 12, 1,
                                       2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3};
const char kCopyLine[] = "CCard(const CCard & copyCard)";
const char kPositions[] = "[1] [2] [3] [4] [5] [6]";
const char* const kLabels[2] = {"[player 1]", "[player 2]"};

// The game's Korean texts as they read; the trace holds them in CP949.
struct KoreanTexts {
    // The arrays go by player, index 0 for player 1. In the labels it is the player named, so
    // firstLabels[1] opens a result in which player 2 attacks first.
    std::string handHeadings[2];
    std::string prompts[2];
    std::string invalidChoice;
    std::string firstLabels[2];
    std::string secondLabels[2];
};

// Gives nothing if a single text cannot be converted, as the walk compares bytes and needs them
// all.
std::optional<KoreanTexts> koreanTextsInCp949() {
    const char* const utf8[] = {
        "플레이어1의 6장의 카드 리스트 목록",
        "플레이어2의 6장의 카드 리스트 목록",
        "[player 1]은 한 장의 카드를 선택하세요",
        "[player 2]은 한 장의 카드를 선택하세요",
        "잘못된 입력입니다. 1부터 6 사이의 숫자를 입력하세요.",
        "[선공:Gamer1]:",
        "[선공:Gamer2]:",
        "[후공:Gamer1]:",
        "[후공:Gamer2]:",
    };
    KoreanTexts texts;
    // Matched with the texts above by index alone, so a text added or moved there needs the same
    // change here.
    std::string* const into[] = {
        &texts.handHeadings[0], &texts.handHeadings[1], &texts.prompts[0],
        &texts.prompts[1],      &texts.invalidChoice,   &texts.firstLabels[0],
        &texts.firstLabels[1],  &texts.secondLabels[0], &texts.secondLabels[1]};
    for (std::size_t i = 0; i < std::size(utf8); ++i) {
        std::optional<std::string> cp949 = Cp949::fromUtf8(utf8[i]);
        if (!cp949) {
            return std::nullopt;
        }
        *into[i] = *cp949;
    }
    return texts;
}

struct Broken {
    TraceVerdict::Status status;
    int line;
    std::string message;
};

}  // namespace

// One pass over a trace: takes its lines in the order the game writes them
// and stops at the first rule broken.
class TraceWalk {
public:
    TraceWalk(TraceChecker& checker, std::istream& in, const KoreanTexts& texts)
        : m_checker(checker), m_source(in), m_texts(texts) {}

    // Fills `summary` as it goes, so after a failure it keeps what was read until then. A finished
    // game without rejections has 257 lines: 51 at start-up, 32 for each player's construction, 63
    // for each listing with its pushes and draws, 7 for each hand with its prompt, then player 1's
    // empty line and the result.
    void readGame(TraceSummary& summary) {
        readStartUp();
        for (int p = 0; p < 2; ++p) {
            readPlayerConstruction(p);
        }
        // Shared by both players, so that player 2's cards cannot reuse a pointer of player 1's.
        std::set<std::string> pointers;
        for (int p = 0; p < 2; ++p) {
            readListing(summary.players[p], p);
            readStacking(summary.players[p], pointers);
            readDrawing(summary.players[p]);
        }
        for (int p = 0; p < 2; ++p) {
            PlayerTrace& player = summary.players[p];
            readHand(player, p);
            line(m_texts.prompts[p]);
            line(kPositions);
            std::optional<std::string> answer = takeIfAny();
            // A rejection is two lines, the notice and the positions again. A trace that ends
            // between them fails in line(); one that ends after the positions stopped at the
            // choice.
            while (answer && *answer == m_texts.invalidChoice) {
                line(kPositions);
                ++player.rejections;
                answer = takeIfAny();
            }
            if (!answer) {
                summary.endedBeforePlayer = p + 1;
                summary.lineCount = m_source.lineNumber();
                return;
            }
            if (p == 0 && !answer->empty()) {
                fail("expected a rejection notice or the empty line after player 1's choice");
            }
            if (p == 1) {
                readResult(*answer, summary);
            }
        }
        // Asking for one more line also hands the result line to the observer.
        if (takeIfAny()) {
            fail("expected the end of the trace after the result line");
        }
        summary.lineCount = m_source.lineNumber();
    }

private:
    [[noreturn]] void fail(const std::string& message,
                           TraceVerdict::Status status = TraceVerdict::Status::kInconsistent) {
        // Reports the line taken last, so a rule has to be checked before the next line is taken.
        throw Broken{status, m_source.lineNumber(), message};
    }

    // The next line, or nothing at the end of the trace. The line before it
    // has been checked by now, so it goes to the observer.
    std::optional<std::string> takeIfAny() {
        // Passed on here and not when it is read, because the caller checks a line only after
        // takeIfAny() has returned it. A line that breaks a rule is thus never observed.
        if (m_pending && m_checker.m_observer) {
            m_checker.m_observer(m_line);
        }
        m_pending = false;
        switch (m_source.next(m_line)) {
            case LineSource::Status::kLine:
                m_pending = true;
                return m_line;
            case LineSource::Status::kEnd:
                return std::nullopt;
            case LineSource::Status::kUnreadable:
                fail("cannot read the trace: " + m_source.reason(),
                     TraceVerdict::Status::kNotATrace);
            case LineSource::Status::kNotText:
                fail("not text: a NUL byte, or a line over " +
                         std::to_string(LineSource::kLongestLine) + " bytes",
                     TraceVerdict::Status::kNotATrace);
            case LineSource::Status::kMixedLineEnds:
                fail(std::string("the line ends in ") + (m_source.endsInCrlf() ? "LF" : "CRLF") +
                     " but the trace's lines end in " + (m_source.endsInCrlf() ? "CRLF" : "LF"));
            case LineSource::Status::kUnfinished:
                fail("the last line has no line end");
        }
        return std::nullopt;
    }

    // The reference, and any TextCursor made on it, holds only until the next line is taken, which
    // overwrites m_line.
    const std::string& take(const std::string& what) {
        if (!takeIfAny()) {
            failEnded(what);
        }
        return m_line;
    }

    // The line that should follow is missing.
    [[noreturn]] void failEnded(const std::string& what) {
        throw Broken{TraceVerdict::Status::kInconsistent, m_source.lineNumber() + 1,
                     "the trace ends early: expected " + what};
    }

    // The expected text is only made readable when it is not there.
    void line(const std::string& expected) {
        const std::optional<std::string> actual = takeIfAny();
        if (!actual) {
            failEnded("\"" + shown(expected) + "\"");
        }
        if (*actual != expected) {
            fail("expected \"" + shown(expected) + "\"");
        }
    }

    void repeatedLine(const std::string& expected, int count) {
        for (int i = 0; i < count; ++i) {
            line(expected);
        }
    }

    // A row of `count` card cells, each "[ M / NN]" and a tab, the number
    // right-aligned in two columns.
    std::vector<CardCell> cellRow(int count) {
        const std::string what = "a row of " + std::to_string(count) + " card cells";
        TextCursor cursor(take(what));
        std::vector<CardCell> row;
        while (static_cast<int>(row.size()) < count) {
            std::optional<char> mark;
            std::optional<int> number;
            if (cursor.literal("[ ") && (mark = cursor.oneOf("OX")) && cursor.literal(" / ")) {
                // A further space means that one digit follows, as in "[ O /  7]"; without it up
                // to two are read, as in "[ X / 12]". Any failed step before this leaves `number`
                // empty, so the test below covers the whole cell.
                number = cursor.literal(" ") ? cursor.number(1) : cursor.number(2);
            }
            if (!number || *number == 0 || !cursor.literal("]\t")) {
                fail("expected " + what);
            }
            row.push_back({*mark, *number});
        }
        if (!cursor.atEnd()) {
            fail("expected " + what);
        }
        return row;
    }

    // Empty input or a different first line is kNotATrace; after that, a line that differs from
    // the expected one is kInconsistent, the default of fail().
    void readStartUp() {
        const std::optional<std::string> first = takeIfAny();
        if (!first) {
            fail("the input is empty", TraceVerdict::Status::kNotATrace);
        }
        if (*first != "Memory Leak? 0") {
            fail("not a trace of the card game: it does not begin with \"Memory Leak? 0\"",
                 TraceVerdict::Status::kNotATrace);
        }
        repeatedLine("CCard()", 2 * kSetSize);
    }

    void readPlayerConstruction(int p) {
        repeatedLine("CCard()", kHandSize);
        for (const int number : kSetNumbers) {
            line(" Player card number : " + std::to_string(number) +
                 " / Player card type : " + std::to_string(p + 1));
        }
        line("");
    }

    void readListing(PlayerTrace& player, int p) {
        const char mark = p == 0 ? 'O' : 'X';
        // How many cards of each number are still to be listed. As 25 cells are read against 25
        // cards, no count falling below zero means that none is missing either. A fourth 3 would
        // take left[3] from 0 to -1 and fail.
        int left[kHighestNumber + 1] = {};
        for (const int number : kSetNumbers) {
            ++left[number];
        }
        line("**********[CARD SHUFFLE]**********");
        line("");
        // Eight rows of three cells, then a ninth with the one card left: min(3, 25 - 24).
        for (int first = 0; first < kSetSize; first += kCardsPerRow) {
            for (const CardCell& cell : cellRow(std::min(kCardsPerRow, kSetSize - first))) {
                if (cell.mark != mark) {
                    fail(std::string("player ") + std::to_string(p + 1) +
                         "'s listing holds a card not marked " + mark);
                }
                // The range is tested first, since a cell can hold a number up to 99 and `left`
                // ends at index 12.
                if (cell.number > kHighestNumber || --left[cell.number] < 0) {
                    fail("the listing is not a shuffle of the card set: one " +
                         std::to_string(cell.number) + " too many");
                }
                player.listing.push_back(cell);
            }
        }
    }

    // The push lines must form one chain, each card with a pointer of its
    // own: the n-th push puts the n-th listed card on top.
    void readStacking(PlayerTrace& player, std::set<std::string>& pointers) {
        line("");
        for (int n = 1; n <= kSetSize; ++n) {
            const std::string what = "push line [" + std::to_string(n) + "]";
            TextCursor cursor(take(what));
            std::optional<int> number;
            std::optional<std::string_view> oldTop;
            std::optional<std::string_view> newTop;
            if (cursor.literal("[") && (number = cursor.number(2)) &&
                cursor.literal("]:card->nodeNext : ") && (oldTop = cursor.pointer()) &&
                cursor.literal("                m_top  : ")) {
                newTop = cursor.pointer();
            }
            // `newTop` is set only when the fields before it were read, so testing it covers
            // `number` and `oldTop` too.
            if (!newTop || *newTop == "0" || !cursor.atEnd()) {
                fail("expected " + what);
            }
            if (*number != n) {
                fail("the push is not numbered " + std::to_string(n));
            }
            // The first push finds an empty stack, whose top is null; push n must show the pointer
            // that push n - 1 put on top.
            const std::string expectedOldTop = n == 1 ? "0" : player.pushed.back();
            if (*oldTop != expectedOldTop) {
                fail("the old top is " + std::string(*oldTop) + ", not the card pushed before (" +
                     expectedOldTop + ")");
            }
            const std::string pointer(*newTop);
            if (!pointers.insert(pointer).second) {
                fail("pointer " + pointer + " already names another card");
            }
            player.pushed.push_back(pointer);
            // Stored before the next line is taken, so the observer can already name the new card
            // when it gets this push line.
            m_checker.m_cardsByPointer[pointer] = player.listing[n - 1];
        }
        line("card push to stack success");
    }

    // Each draw names the top the chain left and the card below it, then
    // copies the card out exactly twice.
    void readDrawing(PlayerTrace& player) {
        for (int k = 0; k < kHandSize; ++k) {
            // Draws come off the end of `pushed`: the first has index 24 on top and 23 below, the
            // sixth 19 and 18. readStacking() must have filled all 25 before this runs.
            const std::string& top = player.pushed[kSetSize - 1 - k];
            const std::string& below = player.pushed[kSetSize - 2 - k];
            if (take("the top line") != "m_top           : " + top) {
                fail("expected \"m_top           : " + top + "\", the top the chain left");
            }
            if (take("the line below the top") != "m_top->nodeNext : " + below) {
                fail("expected \"m_top->nodeNext : " + below + "\", the card below the top");
            }
            repeatedLine(kCopyLine, 2);
        }
        line("success get six card");
    }

    void readHand(PlayerTrace& player, int p) {
        line(m_texts.handHeadings[p]);
        line(kLabels[p]);
        line("");
        const std::vector<CardCell> topSix(player.listing.rbegin(),
                                           player.listing.rbegin() + kHandSize);
        for (int first = 0; first < kHandSize; first += kCardsPerRow) {
            for (const CardCell& cell : cellRow(kCardsPerRow)) {
                player.hand.push_back(cell);
            }
            // Compares the cards read so far, three and then six, so a wrong card is reported at
            // its own row.
            if (!std::equal(player.hand.begin(), player.hand.end(), topSix.begin())) {
                fail("the hand is not the last six cards of the listing, last first");
            }
        }
    }

    // "<first label><number> / <second label><number>": the higher number
    // attacks first, and player 2 on a tie.
    void readResult(const std::string& result, TraceSummary& summary) {
        // Tries player 1 as the first attacker, then player 2. `numbers` goes by player, not by
        // place in the line: if player 2 comes first with 9 and player 1 second with 4, it holds
        // 4, 9.
        for (int first = 0; first < 2; ++first) {
            const int second = 1 - first;
            TextCursor cursor(result);
            if (!cursor.literal(m_texts.firstLabels[first])) {
                continue;
            }
            int numbers[2];
            const std::optional<int> firstNumber = cursor.number(2);
            if (!firstNumber || !cursor.literal(" / ") ||
                !cursor.literal(m_texts.secondLabels[second])) {
                break;
            }
            const std::optional<int> secondNumber = cursor.number(2);
            if (!secondNumber || !cursor.atEnd()) {
                break;
            }
            numbers[first] = *firstNumber;
            numbers[second] = *secondNumber;
            for (int p = 0; p < 2; ++p) {
                checkInHand(summary.players[p], p, numbers[p]);
                summary.chosenNumbers[p] = numbers[p];
            }
            // With 8 against 8 this is false, so only a line that starts with player 2's label
            // passes.
            const bool player1First = numbers[0] > numbers[1];
            if (player1First != (first == 0)) {
                fail(
                    "the wrong player attacks first: the higher number does, and player 2 on "
                    "a tie");
            }
            return;
        }
        fail("expected the result line");
    }

    void checkInHand(const PlayerTrace& player, int p, int number) {
        // Compares numbers alone, as the result line carries no mark.
        for (const CardCell& cell : player.hand) {
            if (cell.number == number) {
                return;
            }
        }
        fail("player " + std::to_string(p + 1) + "'s number " + std::to_string(number) +
             " is not in that player's hand");
    }

    // Korean texts are shown as they read.
    static std::string shown(const std::string& text) { return Cp949::toUtf8(text).value_or(text); }

    TraceChecker& m_checker;
    LineSource m_source;
    // Refers to the static texts in check(), which outlive the walk.
    const KoreanTexts& m_texts;
    std::string m_line;
    // True while m_line holds a line not yet passed on to the observer.
    bool m_pending = false;
};

void TraceChecker::observeLines(LineObserver observer) {
    m_observer = std::move(observer);
}

TraceVerdict TraceChecker::check(std::istream& in) {
    // Drops the names of an earlier trace; those of this one stay for nameOf() until the next
    // check.
    m_cardsByPointer.clear();
    TraceVerdict verdict;
    static const std::optional<KoreanTexts> texts = koreanTextsInCp949();
    if (!texts) {
        verdict.status = TraceVerdict::Status::kNotATrace;
        verdict.message = "this system cannot convert text to CP949";
        return verdict;
    }
    TraceWalk walk(*this, in, *texts);
    try {
        walk.readGame(verdict.summary);
    } catch (const Broken& broken) {
        verdict.status = broken.status;
        verdict.line = broken.line;
        verdict.message = broken.message;
    }
    return verdict;
}

std::optional<std::string> TraceChecker::nameOf(const std::string& pointer) const {
    // Answered apart from the map, which cannot hold "0": readStacking() refuses null as a new
    // top.
    if (pointer == "0") {
        return "end of chain";
    }
    const auto found = m_cardsByPointer.find(pointer);
    if (found == m_cardsByPointer.end()) {
        return std::nullopt;
    }
    return found->second.name();
}

std::string CardCell::name() const {
    return std::string(1, mark) + " " + std::to_string(number);
}
