#include "GameTranscript.h"

#include <algorithm>
#include <regex>
#include <set>
#include <stdexcept>

#include "GameText.h"

namespace {

constexpr int kSetSize = 25;
constexpr int kHandSize = 6;
constexpr int kSetNumbers[kSetSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 11, 12, 1,
                                       2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3};
const char* const kHandHeadings[2] = {GameText::kPlayer1HandHeading, GameText::kPlayer2HandHeading};
const char* const kLabels[2] = {"[player 1]", "[player 2]"};
const char* const kPrompts[2] = {GameText::kPlayer1Prompt, GameText::kPlayer2Prompt};
const char kCopyLine[] = "CCard(const CCard & copyCard)";
const char kPositions[] = "[1] [2] [3] [4] [5] [6]";

class TranscriptReader {
public:
    explicit TranscriptReader(const std::string& output) {
        if (!output.empty() && output.back() != '\n') {
            throw std::runtime_error("output does not end with a newline");
        }
        std::string::size_type start = 0;
        while (start < output.size()) {
            const auto end = output.find('\n', start);
            lines.push_back(output.substr(start, end - start));
            start = end + 1;
        }
    }

    void line(const std::string& expected) {
        const std::string& actual = take();
        if (actual != expected) {
            fail("expected \"" + expected + "\"");
        }
    }

    void repeatedLine(const std::string& expected, int count) {
        for (int i = 0; i < count; ++i) {
            line(expected);
        }
    }

    std::smatch match(const std::regex& pattern) {
        const std::string& actual = take();
        std::smatch found;
        if (!std::regex_match(actual, found, pattern)) {
            fail("does not have the expected form");
        }
        return found;
    }

    std::vector<CardCell> cellRow(int cells) {
        static const std::regex kCell(R"(\[ ([OX]) / ([ 1-9]\d)\]\t)");
        const std::string& actual = take();
        std::vector<CardCell> row;
        auto it = actual.cbegin();
        std::smatch found;
        while (std::regex_search(it, actual.cend(), found, kCell,
                                 std::regex_constants::match_continuous)) {
            row.push_back({found[1].str()[0], std::stoi(found[2].str())});
            it = found[0].second;
        }
        if (it != actual.cend() || static_cast<int>(row.size()) != cells) {
            fail("is not a row of " + std::to_string(cells) + " card cells");
        }
        return row;
    }

    void end() {
        if (next != lines.size()) {
            ++next;
            fail("expected the end of the output");
        }
    }

    [[noreturn]] void fail(const std::string& why) const {
        const std::string actual = next <= lines.size() ? lines[next - 1] : "";
        throw std::runtime_error("line " + std::to_string(next) + " \"" + actual + "\": " + why);
    }

private:
    const std::string& take() {
        if (next == lines.size()) {
            throw std::runtime_error("output ends early, after line " + std::to_string(next));
        }
        return lines[next++];
    }

    std::vector<std::string> lines;
    std::size_t next = 0;
};

void checkListingIsTheSet(const std::vector<CardCell>& listing, char mark) {
    std::vector<int> numbers;
    for (const CardCell& cell : listing) {
        if (cell.mark != mark) {
            throw std::runtime_error(std::string("listing holds a card not marked ") + mark);
        }
        numbers.push_back(cell.number);
    }
    std::vector<int> expected(std::begin(kSetNumbers), std::end(kSetNumbers));
    std::sort(numbers.begin(), numbers.end());
    std::sort(expected.begin(), expected.end());
    if (numbers != expected) {
        throw std::runtime_error("listing is not a shuffle of the card set");
    }
}

// Stacking and drawing: the push lines must form one chain and each pop must
// name the cards that chain put on top.
void readStackAndDraw(TranscriptReader& reader, std::set<std::string>& cardPointers) {
    static const std::regex kPush(
        R"(\[(\d+)\]:card->nodeNext : (0|0x[0-9a-f]+)                m_top  : (0x[0-9a-f]+))");
    std::vector<std::string> stacked;
    reader.line("");
    for (int n = 1; n <= kSetSize; ++n) {
        const std::smatch push = reader.match(kPush);
        if (push[1].str() != std::to_string(n)) {
            reader.fail("push number is not " + std::to_string(n));
        }
        if (push[2].str() != (n == 1 ? "0" : stacked.back())) {
            reader.fail("old top is not the card pushed before");
        }
        if (!cardPointers.insert(push[3].str()).second) {
            reader.fail("the same card is pushed twice");
        }
        stacked.push_back(push[3].str());
    }
    reader.line("card push to stack success");
    for (int k = 0; k < kHandSize; ++k) {
        reader.line("m_top           : " + stacked[kSetSize - 1 - k]);
        reader.line("m_top->nodeNext : " + stacked[kSetSize - 2 - k]);
        reader.repeatedLine(kCopyLine, 2);
    }
    reader.line("success get six card");
}

void readTranscript(TranscriptReader& reader, const Play& play, Deal& deal) {
    reader.line("Memory Leak? 0");
    reader.repeatedLine("CCard()", 2 * kSetSize);
    for (int p = 0; p < 2; ++p) {
        reader.repeatedLine("CCard()", kHandSize);
        for (int number : kSetNumbers) {
            reader.line(" Player card number : " + std::to_string(number) +
                        " / Player card type : " + std::to_string(p + 1));
        }
        reader.line("");
    }

    std::set<std::string> cardPointers;
    for (int p = 0; p < 2; ++p) {
        reader.line("**********[CARD SHUFFLE]**********");
        reader.line("");
        for (int row = 0; row < 9; ++row) {
            for (const CardCell& cell : reader.cellRow(row < 8 ? 3 : 1)) {
                deal.listings[p].push_back(cell);
            }
        }
        checkListingIsTheSet(deal.listings[p], p == 0 ? 'O' : 'X');
        readStackAndDraw(reader, cardPointers);
    }

    for (int p = 0; p < 2; ++p) {
        reader.line(kHandHeadings[p]);
        reader.line(kLabels[p]);
        reader.line("");
        for (int row = 0; row < 2; ++row) {
            for (const CardCell& cell : reader.cellRow(3)) {
                deal.hands[p].push_back(cell);
            }
        }
        const std::vector<CardCell> topSix(deal.listings[p].rbegin(),
                                           deal.listings[p].rbegin() + kHandSize);
        if (deal.hands[p] != topSix) {
            reader.fail("the hand is not the last six cards of the listing, last first");
        }
        reader.line(kPrompts[p]);
        reader.line(kPositions);
        for (int r = 0; r < play.rejections[p]; ++r) {
            reader.line(GameText::kInvalidChoice);
            reader.line(kPositions);
        }
        if (!play.choices[p]) {
            reader.end();
            return;
        }
        if (p == 0) {
            reader.line("");
        }
    }

    const int number1 = deal.hands[0][*play.choices[0] - 1].number;
    const int number2 = deal.hands[1][*play.choices[1] - 1].number;
    reader.line(resultLine(number1, number2));
    reader.end();
}

}  // namespace

std::string resultLine(int number1, int number2) {
    if (number1 > number2) {
        return GameText::kGamer1First + std::to_string(number1) + " / " + GameText::kGamer2Second +
               std::to_string(number2);
    }
    return GameText::kGamer2First + std::to_string(number2) + " / " + GameText::kGamer1Second +
           std::to_string(number1);
}

testing::AssertionResult checkTranscript(const std::string& output, const Play& play, Deal* deal) {
    Deal read;
    try {
        TranscriptReader reader(output);
        readTranscript(reader, play, read);
    } catch (const std::exception& error) {
        return testing::AssertionFailure() << error.what();
    }
    if (deal != nullptr) {
        *deal = read;
    }
    return testing::AssertionSuccess();
}
