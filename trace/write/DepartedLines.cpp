/*
 * Reads what a trace's lines show once the checked steps have ended, going by each line's text and
 * a little state: the part of the game, the player, the cards shown, the draws made and the last
 * top pointer. The constructor takes that state from the last checked step, and read then moves it
 * on with each line. Lines must therefore be given once each and in order, since a row's or a
 * draw's number comes from those before it. A line that shows nothing to draw gives a reading with
 * no meaning.
 */
#include "DepartedLines.h"

#include <algorithm>
#include <cctype>

#include "TraceLines.h"
#include "TraceTexts.h"

namespace {

using Kind = LineKind::Kind;
using StepKind = TraceStep::Kind;

// The text after `label`, or empty where it does not stand there.
std::string after(const std::string& text, std::size_t from, const std::string& label) {
    const std::size_t at = text.find(label, from);
    return at == std::string::npos ? "" : text.substr(at + label.size());
}

// A whole number as the game writes one, small enough to read as an int.
bool isNumber(const std::string& text) {
    // Nine digits reach at most 999,999,999, which fits a 32-bit int, so std::stoi cannot overflow
    // on what passes. The test for empty is needed because all_of holds for no characters, and the
    // cast because isdigit is undefined for a negative char.
    return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The cells at the start of a row, "[ O /  7]\t[ X / 12]\t", as far as
// each reads as one: a mark, a slash and a number inside brackets.
std::vector<CardCell> cellsOf(const std::string& text) {
    std::vector<CardCell> cells;
    std::size_t at = 0;
    while (at < text.size() && text[at] == '[') {
        const std::size_t close = text.find(']', at);
        const std::size_t slash = text.find('/', at);
        // A slash past the bracket belongs to a later cell, so this one has none of its own.
        if (close == std::string::npos || slash == std::string::npos || slash > close) {
            break;
        }
        const std::string mark = text.substr(at + 1, slash - at - 1);
        const std::string number = text.substr(slash + 1, close - slash - 1);
        const std::size_t markAt = mark.find_first_not_of(' ');
        const std::size_t digits = number.find_first_not_of(' ');
        // In "[ O /  7]" the mark is " O " and the number "  7", giving 'O' and 7. The npos tests
        // must come first, as substr throws when it starts past the end.
        if (markAt == std::string::npos || digits == std::string::npos ||
            !isNumber(number.substr(digits))) {
            break;
        }
        cells.push_back({mark[markAt], std::stoi(number.substr(digits))});
        at = close + 1;
        while (at < text.size() && (text[at] == '\t' || text[at] == ' ')) {
            ++at;
        }
    }
    return cells;
}

// A pointer as a run writes one: "0", or hexadecimal digits after "0x"
// or, as the Windows programs write them, alone.
bool isPointer(const std::string& text) {
    // "0x" alone fails, as no digit follows the prefix; "0" passes with no prefix. Sixteen digits
    // are the most a 64-bit pointer needs.
    const std::size_t digits = text.compare(0, 2, "0x") == 0 ? 2 : 0;
    return text.size() > digits && text.size() - digits <= 16 &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

DepartedLines::DepartedLines(const TraceStep& lastChecked)
    : m_player(lastChecked.player == 2 ? 2 : 1) {
    switch (lastChecked.kind) {
        case StepKind::kListingHeading:
            m_part = Part::kListing;
            break;
        case StepKind::kListingRow:
            m_part = Part::kListing;
            // `index` is the row's first card, counted from 1: a row of 4 cards from index 5
            // leaves 8 shown, so the next row begins at 9.
            m_cardsShown = lastChecked.index - 1 + static_cast<int>(lastChecked.cards.size());
            break;
        case StepKind::kPush:
        case StepKind::kPushesDone:
            m_part = Part::kPushes;
            break;
        case StepKind::kDrawTop:
        case StepKind::kDrawBelow:
        case StepKind::kCopiedOut:
        case StepKind::kCopyReturned:
            m_part = Part::kDrawing;
            m_draws = lastChecked.index;
            // The line that tells what lies below does not repeat the top, so the pointer is kept
            // for it here.
            m_top = lastChecked.pointer;
            break;
        case StepKind::kDrawsDone:
            m_part = Part::kDrawing;
            m_draws = TraceTexts::kHandSize;
            break;
        case StepKind::kHandRow:
            m_part = Part::kHand;
            m_cardsShown = lastChecked.index - 1 + static_cast<int>(lastChecked.cards.size());
            break;
        case StepKind::kHandHeading:
        case StepKind::kHandLabel:
        case StepKind::kPrompt:
        case StepKind::kPositions:
        case StepKind::kRejection:
        case StepKind::kChose:
            m_part = Part::kHand;
            m_cardsShown = TraceTexts::kHandSize;
            break;
        default:
            break;
    }
}

// A part begun afresh; a listing, or pushes with no listing before them,
// after a player's pushes or draws is the next player's.
void DepartedLines::enter(Part part) {
    // A listing moves on from player 1's pushes or draws, and the pushes after that listing do not
    // move on again. The player is set to 2, not counted up, so further parts stay with player 2.
    const bool nextPlayer =
        (part == Part::kListing && (m_part == Part::kPushes || m_part == Part::kDrawing)) ||
        (part == Part::kPushes && m_part == Part::kDrawing);
    if (nextPlayer) {
        m_player = 2;
    }
    // Staying in a part keeps its counts, which lets read call this for every push or draw line. A
    // listing heading starts its cards again even straight after another listing.
    if (part != m_part || part == Part::kListing) {
        m_cardsShown = 0;
        m_draws = 0;
    }
    m_part = part;
}

DepartedLines::Reading DepartedLines::cardRow(const std::string& text) {
    Reading reading;
    reading.cards = cellsOf(text);
    // A row with no readable cell returns before any state changes.
    if (reading.cards.empty()) {
        return reading;
    }
    // Rows after a listing heading belong to that listing; anywhere else they are taken for a
    // hand, whose count starts again only when the part changes.
    if (m_part != Part::kListing) {
        enter(Part::kHand);
    }
    reading.meaning = m_part == Part::kListing ? "listingRow" : "handRow";
    reading.index = m_cardsShown + 1;
    m_cardsShown += static_cast<int>(reading.cards.size());
    // Past the most cards a set or a hand is drawn with, a row is shown
    // but not drawn.
    if (m_cardsShown > kMostCardsDrawn) {
        // The count has already grown and stays so, which leaves later rows without meaning too,
        // until something starts it again.
        return {};
    }
    return reading;
}

// "[선공:Gamer2]:9 / [후공:Gamer1]:7", the game's labels and two numbers;
// no meaning where it is not.
DepartedLines::Reading DepartedLines::result(const std::string& text) {
    const TraceTexts& texts = TraceTexts::inUtf8();
    const std::string separator = TraceTexts::kResultSeparator;
    Reading reading;
    // Tries each player as first attacker, pairing that one's first label with the other's second
    // label. The line in the example above matches at 2, so numbers[1] is 9 and numbers[0] is 7.
    for (int first = 1; first <= 2; ++first) {
        const std::string& firstLabel = texts.firstLabels[first - 1];
        const std::string& secondLabel = texts.secondLabels[2 - first];
        // The search starts past the first label, so a separator inside the label's own length is
        // not taken for the one between the numbers.
        const std::size_t between = text.find(separator, firstLabel.size());
        if (text.compare(0, firstLabel.size(), firstLabel) != 0 || between == std::string::npos ||
            text.compare(between + separator.size(), secondLabel.size(), secondLabel) != 0) {
            continue;
        }
        const std::string firstNumber = text.substr(firstLabel.size(), between - firstLabel.size());
        const std::string secondNumber =
            text.substr(between + separator.size() + secondLabel.size());
        if (isNumber(firstNumber) && isNumber(secondNumber)) {
            reading.meaning = "result";
            reading.firstAttacker = first;
            reading.numbers[first - 1] = std::stoi(firstNumber);
            reading.numbers[2 - first] = std::stoi(secondNumber);
        }
    }
    return reading;
}

DepartedLines::Reading DepartedLines::read(const std::string& line) {
    const std::string text = TraceLines::shown(line);
    Reading reading;
    switch (LineKind::of(text)) {
        case Kind::kListingHeading:
            enter(Part::kListing);
            reading.meaning = "listingHeading";
            break;
        case Kind::kCardRow:
            reading = cardRow(text);
            break;
        case Kind::kPush: {
            enter(Part::kPushes);
            const std::size_t close = text.find(TraceTexts::kPushOldTop);
            const std::string fields =
                text.substr(close + std::string(TraceTexts::kPushOldTop).size());
            const std::size_t newTop = fields.find(TraceTexts::kPushNewTop);
            reading.meaning = "push";
            // The number stands between the first character and the old-top label: with the label
            // at 3 it is two characters long. Up to 10 leaves at most nine, which fit an int; a
            // label further on gives index 0.
            reading.index = close > 10 ? 0 : std::stoi(text.substr(1, close - 1));
            reading.below = fields.substr(0, newTop);
            // Without the new-top label this is empty, and the pointer test at the end then clears
            // the reading.
            reading.pointer = after(fields, 0, TraceTexts::kPushNewTop);
            break;
        }
        case Kind::kPushesDone:
            enter(Part::kPushes);
            reading.meaning = "pushesDone";
            break;
        case Kind::kDrawTop:
        case Kind::kDrawEmpty:
            enter(Part::kDrawing);
            // The part must be entered before counting, as entering it from another sets the draws
            // to 0 and makes this one draw 1.
            reading.index = ++m_draws;
            m_top = after(text, 0, TraceTexts::kPopTop);
            reading.pointer = m_top;
            reading.meaning = text == TraceTexts::kStackEmpty ? "drawEmpty" : "drawTop";
            break;
        case Kind::kDrawBelow:
            enter(Part::kDrawing);
            // The second line of the same draw, so the count stays and the pointer is the top
            // remembered from the first.
            reading.index = m_draws;
            reading.pointer = m_top;
            reading.below = after(text, 0, TraceTexts::kPopBelow);
            reading.meaning = "drawBelow";
            break;
        case Kind::kDrawsDone:
            enter(Part::kDrawing);
            reading.meaning = "drawsDone";
            break;
        case Kind::kMade:
            reading.meaning = "made";
            break;
        case Kind::kCopied:
            reading.meaning = "copied";
            // A copy or a release carries the number of the draw it falls in, or 0 outside the
            // draws; neither changes the part.
            reading.index = m_part == Part::kDrawing ? m_draws : 0;
            break;
        case Kind::kFreed:
            reading.meaning = "freed";
            reading.index = m_part == Part::kDrawing ? m_draws : 0;
            break;
        case Kind::kOther: {
            const TraceTexts& texts = TraceTexts::inUtf8();
            for (int p = 1; p <= 2; ++p) {
                const bool heading = text == texts.handHeadings[p - 1];
                if (heading || text == texts.prompts[p - 1]) {
                    m_player = p;
                    // Set directly, not through enter, which would keep the count of cards when
                    // the part is already the hand. This is also where the player can go back to
                    // 1, since the line itself names whose hand it is.
                    m_part = Part::kHand;
                    m_cardsShown = heading ? 0 : TraceTexts::kHandSize;
                    reading.meaning = heading ? "handHeading" : "prompt";
                }
            }
            if (reading.meaning.empty()) {
                reading = result(text);
            }
            break;
        }
        case Kind::kSetCard:
        case Kind::kBlank:
            break;
    }
    // A line whose pointers do not read as pointers names nothing drawn.
    const bool readable =
        reading.meaning == "push"      ? isPointer(reading.pointer) && isPointer(reading.below)
        : reading.meaning == "drawTop" ? isPointer(reading.pointer)
        : reading.meaning == "drawBelow"
            ? isPointer(reading.below) && (reading.pointer.empty() || isPointer(reading.pointer))
            : true;
    if (!readable) {
        // Only the reading is cleared. A draw whose pointer does not read has still been counted,
        // so the draws after it keep their numbers.
        reading = Reading();
    }
    // Set last, so that even a reading without meaning tells whose turn it stands in.
    reading.player = m_player;
    return reading;
}
