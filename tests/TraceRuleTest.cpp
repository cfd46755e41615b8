// Every rule the trace checker holds a trace to, each broken alone in a real
// run's trace: the checker must name the broken line and say what it found,
// and cardgame-trace must give the same verdict, write the lines before the
// broken one as text and none of them as a graph or a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "Cp949.h"
#include "GameText.h"
#include "GameTranscript.h"
#include "SavedTrace.h"
#include "TraceChecker.h"

namespace {

// The line a rule is broken at, counted from 1, and what the checker says.
struct Broken {
    std::size_t line;
    // Compared in full, without the prefix that cardgame-trace puts before it; expectMessage adds
    // that prefix for the tool's tests.
    std::string message;
    // Of two lines that disagree, the later; `line` is the earlier.
    std::size_t otherLine = 0;
};

// One way to break a trace. `apply` edits the lines in place and returns what must be said of
// them, built from the trace's own numbers and pointers, so a case does not depend on one shuffle
// or one set of addresses.
struct Corruption {
    const char* name;
    std::function<Broken(std::vector<std::string>&)> apply;
    // Also decides the exit status expected of the tool: 1 for kInconsistent, 2 for the cases that
    // set kNotATrace.
    TraceVerdict::Status status = TraceVerdict::Status::kInconsistent;
    // Put after each line when SetUp joins them. The two cases with mixed line ends leave it as it
    // is and add '\r' to the lines themselves, since one line must differ from the rest.
    const char* lineEnd = "\n";
    // When false, SetUp takes one byte off the joined text, which is the whole line end only while
    // `lineEnd` is "\n".
    bool lastLineEnded = true;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the object's
// bytes.
void PrintTo(const Corruption& value, std::ostream* os) {
    *os << value.name;
}

constexpr auto kNotATrace = TraceVerdict::Status::kNotATrace;
constexpr auto kInconsistent = TraceVerdict::Status::kInconsistent;

// The 25 numbers of player 1's set: 1 to 12 twice and one more 3. So inSet(3) is 3 and inSet of
// any other card's number is 2.
const int kSetNumbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 11, 12, 1,
                           2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3};

int inSet(int number) {
    return static_cast<int>(std::count(std::begin(kSetNumbers), std::end(kSetNumbers), number));
}

// Only 1 has a word of its own: 2 gives "2 times" and 0 gives "0 times", which is why notAShuffle
// words a missing number separately.
std::string times(int count) {
    return count == 1 ? "once" : std::to_string(count) + " times";
}

// The index, from 0, of a listing's row, counted from 1. One line stands between the heading and
// row 1, so a heading at index 40 puts row 1 at index 42. Cases add 1 to the result to get the
// line number the checker reports.
std::size_t listingRow(const std::vector<std::string>& lines, int player, int row) {
    std::size_t heading = lineStarting(lines, "**********[CARD SHUFFLE]");
    if (player == 2) {
        // The search starts past the first heading, or it would find player 1's again.
        heading = lineStarting(lines, "**********[CARD SHUFFLE]", heading + 1);
    }
    return heading + 1 + static_cast<std::size_t>(row);
}

// The index of push `n` of a player, player 2's being the second line with that number. The "]:"
// in the search keeps push 1 from matching push 10. The line is found by its number, so look it up
// before changing that number.
std::size_t pushLine(const std::vector<std::string>& lines, int player, int n) {
    const std::string start = "[" + std::to_string(n) + "]:";
    const std::size_t first = lineStarting(lines, start);
    return player == 1 ? first : lineStarting(lines, start, first + 1);
}

// The number in the cell at `cell` of a row: "[ O /  7]\t".
int cellNumber(const std::string& row, int cell) {
    // A cell takes 10 characters with its tab, and its number stands at offsets 6 and 7: cell 2
    // starts at 20 and its number at 26. stoi skips the blank before a one-digit number.
    return std::stoi(row.substr(static_cast<std::size_t>(cell) * 10 + 6, 2));
}

// Always writes two columns for numbers from 0 to 99, so the row keeps its length and the later
// cells their places: 7 becomes " 7" and 13 stays "13".
std::string withCellNumber(std::string row, int cell, int number) {
    const std::string written = (number < 10 ? " " : "") + std::to_string(number);
    row.replace(static_cast<std::size_t>(cell) * 10 + 6, 2, written);
    return row;
}

// What the checker must say of player 1's listing once it is no shuffle: the
// smallest number listed too often with every line that holds it, and the
// smallest listed too seldom, at the first of those lines.
Broken notAShuffle(const std::vector<std::string>& lines) {
    // Indexed by the card's number, with entry 0 left over. The listing must hold numbers up to 12
    // only, so cases that write 13 give their message themselves instead of calling this.
    int listed[13] = {};
    std::vector<std::size_t> linesOf[13];
    // Eight rows of three cells and a ninth of one make the 25 cards.
    for (int row = 1; row <= 9; ++row) {
        const std::size_t at = listingRow(lines, 1, row);
        for (int cell = 0; cell < (row == 9 ? 1 : 3); ++cell) {
            const int number = cellNumber(lines[at], cell);
            ++listed[number];
            // Rows are visited in order, so looking at the last line noted is enough to name a row
            // once even if it holds the number twice.
            if (linesOf[number].empty() || linesOf[number].back() != at + 1) {
                linesOf[number].push_back(at + 1);
            }
        }
    }
    std::string surplus;
    std::string shortfall;
    std::size_t firstLine = 0;
    // Going upwards, the first surplus and the first shortfall met are the smallest; the empty()
    // checks below keep later ones from replacing them.
    for (int number = 1; number <= 12; ++number) {
        // With a third 4 in the listing this reads "4 3 times where the set has it 2 times".
        const std::string counts = std::to_string(number) + " " + times(listed[number]) +
                                   " where the set has it " + times(inSet(number));
        if (listed[number] > inSet(number) && surplus.empty()) {
            std::string where;
            for (const std::size_t line : linesOf[number]) {
                where += (where.empty() ? "" : ", ") + std::to_string(line);
            }
            surplus = counts + (linesOf[number].size() == 1 ? " (line " : " (lines ") + where + ")";
            firstLine = linesOf[number].front();
        } else if (listed[number] < inSet(number) && shortfall.empty()) {
            shortfall = listed[number] == 0 ? std::to_string(number) + " not at all" : counts;
        }
    }
    // Listing and set both have 25 cards, so a number held too often means another held too
    // seldom, and both texts are filled. The caller must have changed the counts first: on an
    // untouched listing both stay empty and the line is 0.
    return {firstLine, "the listing is not a shuffle of the card set: it holds " + surplus +
                           ", and " + shortfall};
}

// Drops the space before the one-digit number in the cell at `cell` of a
// row; returns what the checker must say of it.
std::string withoutPadding(std::string& row, int cell) {
    // Turns "[ O /  7]" into "[ O / 7]". The number must have one digit, or the erased character
    // would be its tens. The mark and number are read before the erase, and afterwards the row's
    // later cells stand one character to the left, out of cellNumber's reach.
    const auto at = static_cast<std::size_t>(cell) * 10;
    const std::string mark(1, row[at + 2]);
    const std::string number = std::to_string(cellNumber(row, cell));
    row.erase(at + 6, 1);
    return "the cell \"[ " + mark + " / " + number +
           "]\" is not as the game writes it: the number stands right-aligned in two columns, "
           "\"[ " +
           mark + " /  " + number + "]\"";
}

// A row of `player`'s listing whose first cell holds a one-digit number.
std::size_t rowWithAOneDigitNumber(const std::vector<std::string>& lines, int player) {
    // Of the numbers in kSetNumbers only six are 10 or more, so among nine first cells at least
    // three have one digit and the search ends within the listing.
    int row = 1;
    while (cellNumber(lines[listingRow(lines, player, row)], 0) >= 10) {
        ++row;
    }
    return listingRow(lines, player, row);
}

// Writes the lines from `from` on in UTF-8, as --encoding utf-8 does.
void inUtf8From(std::vector<std::string>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        // A line that cannot be converted is kept as it is.
        lines[i] = Cp949::toUtf8(lines[i]).value_or(lines[i]);
    }
}

// `found` is the encoding of the broken line, `before` that of the lines ahead of it; swapping
// them gives a message for the opposite change.
std::string changedEncoding(const std::string& found, const std::string& before) {
    return "the line's Korean text is in " + found + ", but the Korean texts before it are in " +
           before + ": a trace is written in one encoding throughout";
}

// The checker shows a tab as a backslash and a t, so a row quoted in an expected message needs the
// same.
std::string escapedTabs(const std::string& text) {
    return std::regex_replace(text, std::regex("\t"), "\\t");
}

// The hand's two rows joined in one string, to be searched for a number. As in the listings, one
// line stands between the label and the first row.
std::string player1Hand(const std::vector<std::string>& lines) {
    const std::size_t row = lineStarting(lines, GameText::kPlayer1Label) + 2;
    return lines[row] + lines[row + 1];
}

// Takes digits that directly follow a colon, so the 1 in "Gamer1" is passed over: "...Gamer1]:7 /
// ...Gamer2]:3" gives 7 and 3, in the order written.
std::vector<int> resultNumbers(const std::string& result) {
    std::vector<int> numbers;
    const std::regex number(":([0-9]+)");
    for (auto it = std::sregex_iterator(result.begin(), result.end(), number);
         it != std::sregex_iterator(); ++it) {
        numbers.push_back(std::stoi((*it)[1]));
    }
    return numbers;
}

// The result line's numbers as player 1's and player 2's.
std::pair<int, int> chosenNumbers(const std::string& result) {
    // The line names the first attacker first, whichever player that is, so the numbers are
    // swapped when it does not begin with player 1. The line must hold two numbers, since both are
    // read without a check.
    const std::vector<int> numbers = resultNumbers(result);
    const bool player1First = result.rfind(GameText::kGamer1First, 0) == 0;
    return player1First ? std::make_pair(numbers[0], numbers[1])
                        : std::make_pair(numbers[1], numbers[0]);
}

// Each case gets a fresh copy of the same played trace. Most read the pointers and numbers they
// need before they overwrite them, because the message often quotes the old value. Apart from the
// broken rule the trace should stay consistent, or the checker may stop at another line first.
const Corruption kCorruptions[] = {
    {"StartUpLineChanged",
     [](auto& lines) {
         lines[0] = "Memory Leak? 1";
         return Broken{1,
                       "not a trace of the card game: it does not begin with \"Memory Leak? 0\", "
                       "found \"Memory Leak? 1\""};
     },
     kNotATrace},
    {"TrailingSpaces",
     [](auto& lines) {
         lines[1] += "  ";
         return Broken{2, "expected \"CCard()\", found \"CCard()  \", ending in 2 spaces"};
     }},
    {"QuoteInALine",
     [](auto& lines) {
         // A quote inside a quoted line is shown with a backslash, so the end of the quotation
         // stays clear.
         lines[1] = "CCard(\")";
         return Broken{2, "expected \"CCard()\", found \"CCard(\\\")\""};
     }},
    {"TabForASpace",
     [](auto& lines) {
         // The blank after the 1 in the search keeps cards 10, 11 and 12 from matching.
         const std::size_t at = lineStarting(lines, " Player card number : 1 ");
         // Offset 21 is the blank between the colon and the number; a tab there looks much the
         // same on a screen.
         lines[at][21] = '\t';
         return Broken{at + 1,
                       "expected \" Player card number : 1 / Player card type : 1\", found \" "
                       "Player card number :\\t1 / Player card type : 1\""};
     }},
    {"SetCardOfTheOtherSide",
     [](auto& lines) {
         const std::size_t at = lineStarting(lines, " Player card number : 5 ");
         // The card's type is the line's last character.
         lines[at].back() = '2';
         return Broken{at + 1,
                       "expected \" Player card number : 5 / Player card type : 1\", found \" "
                       "Player card number : 5 / Player card type : 2\""};
     }},
    {"ListingMarkChanged",
     [](auto& lines) {
         const std::size_t row = listingRow(lines, 1, 2);
         // Offset 2 of a row is the mark of its first cell; the number is left alone, so the
         // message can still read it.
         lines[row][2] = 'X';
         return Broken{row + 1, "player 1's listing holds X " +
                                    std::to_string(cellNumber(lines[row], 0)) +
                                    ", a card not marked O"};
     }},
    // A changed number is found where the listing ends, at the first line
    // that holds the number now doubled.
    {"NumberChangedBeforeTheLastSix",
     [](auto& lines) {
         const std::size_t row = listingRow(lines, 1, 1);
         // The next number, with 12 going round to 1: 5 becomes 6 and 12 becomes 1. It differs
         // from the old one and stays a card's number, so only the count at the listing's end can
         // give it away.
         const int now = cellNumber(lines[row], 0) % 12 + 1;
         lines[row] = withCellNumber(lines[row], 0, now);
         return notAShuffle(lines);
     }},
    // A row that holds the doubled number twice is named once.
    {"DoubledNumberTwiceInOneRow",
     [](auto& lines) {
         std::size_t row = listingRow(lines, 1, 1);
         // Where the first two cells are already equal, copying one over the other would change
         // nothing, so such rows are passed over.
         while (cellNumber(lines[row], 0) == cellNumber(lines[row], 1)) {
             ++row;
         }
         const int now = cellNumber(lines[row], 1);
         lines[row] = withCellNumber(lines[row], 0, now);
         return notAShuffle(lines);
     }},
    // Two numbers listed too often: the smaller is named.
    {"TwoNumbersChanged",
     [](auto& lines) {
         const std::size_t first = listingRow(lines, 1, 2);
         const std::size_t second = listingRow(lines, 1, 5);
         const int was = cellNumber(lines[first], 0);
         const int other = cellNumber(lines[second], 2);
         // Picks two different numbers, neither of them one of those replaced, so that each ends
         // up listed once too often. If 11 and 5 are replaced, `smaller` is 12 and `larger` goes
         // round to 1, which is why max and min are taken below.
         int smaller = was % 12 + 1;
         while (smaller == other) {
             smaller = smaller % 12 + 1;
         }
         int larger = smaller % 12 + 1;
         while (larger == was || larger == other) {
             larger = larger % 12 + 1;
         }
         // The greater number goes into the earlier row: a checker that named the first surplus in
         // reading order, not the smallest, would fail here.
         lines[first] = withCellNumber(lines[first], 0, std::max(smaller, larger));
         lines[second] = withCellNumber(lines[second], 2, std::min(smaller, larger));
         return notAShuffle(lines);
     }},
    {"NumberZero",
     [](auto& lines) {
         const std::size_t row = listingRow(lines, 1, 2);
         // A number outside 1 to 12 is expected at its own row, not at the end of the listing as a
         // doubled number is.
         lines[row] = withCellNumber(lines[row], 2, 0);
         return Broken{row + 1, "0 is no card's number: the cards run from 1 to 12"};
     }},
    {"ListingNumberNotRightAligned",
     [](auto& lines) {
         const std::size_t row = rowWithAOneDigitNumber(lines, 2);
         return Broken{row + 1, withoutPadding(lines[row], 0)};
     }},
    {"NineNotRightAligned",
     [](auto& lines) {
         // The largest one-digit number: the rule's bound must take it in.
         for (int row = 1; row <= 9; ++row) {
             const std::size_t at = listingRow(lines, 1, row);
             for (int cell = 0; cell < (row == 9 ? 1 : 3); ++cell) {
                 if (cellNumber(lines[at], cell) == 9) {
                     return Broken{at + 1, withoutPadding(lines[at], cell)};
                 }
             }
         }
         // Reached only if the listing has no 9. Nothing is changed then, and this text shows in
         // the failure why the case could not be set up.
         return Broken{0, "player 1's listing holds no 9"};
     }},
    {"HandNumberNotRightAligned",
     [](auto& lines) {
         const std::size_t row = lineStarting(lines, GameText::kPlayer1Label) + 2;
         int cell = 0;
         // Stops at the third cell at the latest, even if that one has two digits too; the next
         // step then writes a 7 there.
         while (cell < 2 && cellNumber(lines[row], cell) >= 10) {
             ++cell;
         }
         if (cellNumber(lines[row], cell) >= 10) {
             // This 7 need not be the card drawn, so the case also expects the alignment to be
             // judged before the hand is compared with the draws.
             lines[row] = withCellNumber(lines[row], cell, 7);
         }
         return Broken{row + 1, withoutPadding(lines[row], cell)};
     }},
    {"NumberOfNoCard",
     [](auto& lines) {
         const std::size_t row = listingRow(lines, 2, 4);
         lines[row] = withCellNumber(lines[row], 1, 13);
         return Broken{row + 1, "13 is no card's number: the cards run from 1 to 12"};
     }},
    {"NumberInThreeColumns",
     [](auto& lines) {
         const std::size_t row = listingRow(lines, 1, 3);
         // Replaces a blank and the two digits with four characters, giving "[ O /  12]": a valid
         // number, but in a cell one column too wide.
         lines[row].replace(5, 3, "  12");
         return Broken{row + 1,
                       "expected a row of 3 card cells, each like \"[ O / 12]\" and a tab, "
                       "found \"" +
                           escapedTabs(lines[row]) + "\""};
     }},
    {"TextAfterALastListingRow",
     [](auto& lines) {
         const std::size_t row = listingRow(lines, 1, 9);
         // The last row has a single cell and its tab, so the x stands where a second cell would
         // begin.
         lines[row] += "x";
         return Broken{row + 1,
                       "expected a row of 1 card cell, each like \"[ O / 12]\" and a tab, and "
                       "nothing after them, found \"" +
                           escapedTabs(lines[row]) + "\""};
     }},
    {"PushRenumbered",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 1, 3);
         // Offset 1 is the digit after the bracket.
         lines[push][1] = '4';
         return Broken{push + 1, "the push is numbered 4, not 3"};
     }},
    {"PushNumberWithALeadingZero",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 2, 7);
         // Gives "[07]:", the right number in the wrong form, so the whole line is refused and not
         // just its number.
         lines[push].insert(1, "0");
         return Broken{push + 1,
                       "expected push line [7], \"[7]:card->nodeNext : <old top>                "
                       "m_top  : <new top>\", found \"" +
                           lines[push] + "\""};
     }},
    {"TwoPushesSwapped",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 1, 5);
         std::swap(lines[push], lines[push + 1]);
         return Broken{push + 1, "the push is numbered 6, not 5"};
     }},
    {"ChainBroken",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 1, 10);
         const std::string before = newTopOf(lines[push - 1]);
         // Only the old top is replaced; the new top is copied from the line, so the next push
         // still fits. The index of this push is also the line number of the push before it, hence
         // `push` below for the earlier line.
         lines[push] =
             "[10]:card->nodeNext : 0x123abc                m_top  : " + newTopOf(lines[push]);
         return Broken{push,
                       "push 9 put " + before + " on top, but line " + std::to_string(push + 1) +
                           ", push 10, gives the old top as 0x123abc",
                       push + 1};
     }},
    {"NewTopChangedBeforeTheNextPush",
     [](auto& lines) {
         // Either line may be the changed one: both are named.
         const std::size_t push = pushLine(lines, 2, 4);
         const std::string before = newTopOf(lines[push]);
         // Everything after the last blank is the new top. The next push still gives the true
         // pointer as its old top, and there the two lines disagree.
         lines[push] = lines[push].substr(0, lines[push].rfind(' ') + 1) + "0x123abc";
         return Broken{push + 1,
                       "push 4 put 0x123abc on top, but line " + std::to_string(push + 2) +
                           ", push 5, gives the old top as " + before,
                       push + 2};
     }},
    {"FirstPushOnAStackThatIsNotEmpty",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 1, 1);
         // The old top of a first push is a lone 0; adding 2 steps over the colon and blank to
         // reach it.
         lines[push].replace(lines[push].find(": 0 ") + 2, 1, "0x123abc");
         return Broken{push + 1,
                       "the old top is 0x123abc, but the stack is empty before the first push: 0"};
     }},
    {"Player2ReusesAPointerOfPlayer1",
     [](auto& lines) {
         const std::string player1 = newTopOf(lines[pushLine(lines, 1, 1)]);
         const std::size_t push = pushLine(lines, 2, 1);
         // Changed in every line, so player 2's chain and draws still agree and the only thing
         // wrong is one pointer naming two cards. The message names the card in row 1, cell 0,
         // because that is the one pushed first.
         replaceEverywhere(lines, newTopOf(lines[push]), player1);
         return Broken{push + 1, "pointer " + player1 + " already names another card, O " +
                                     std::to_string(cellNumber(lines[listingRow(lines, 1, 1)], 0)) +
                                     ", put on top at line " +
                                     std::to_string(pushLine(lines, 1, 1) + 1)};
     }},
    {"PointerWithALeadingZero",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 1, 3);
         const std::string pointer = newTopOf(lines[push]);
         // Replaced everywhere, so that the pointer's form is broken but not the chain; the first
         // line to hold it is the push that puts it on top.
         replaceEverywhere(lines, pointer, "0x0" + pointer.substr(2));
         return Broken{push + 1, "pointer 0x0" + pointer.substr(2) +
                                     " has a leading zero; the game writes " + pointer};
     }},
    {"PointerInUppercase",
     [](auto& lines) {
         std::size_t push = pushLine(lines, 2, 1);
         // A pointer of decimal digits alone, such as 0x1230, would be the same in uppercase, so
         // the first one with a letter is taken.
         while (newTopOf(lines[push]).find_first_of("abcdef", 2) == std::string::npos) {
             ++push;
         }
         const std::string pointer = newTopOf(lines[push]);
         std::string upper = pointer;
         std::transform(upper.begin() + 2, upper.end(), upper.begin() + 2, ::toupper);
         replaceEverywhere(lines, pointer, upper);
         return Broken{push + 1,
                       "pointer " + upper + " has uppercase digits; the game writes " + pointer};
     }},
    // Typed by hand: the X in uppercase, the digits too.
    {"PointerWithAnUppercaseX",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 1, 2);
         const std::string pointer = newTopOf(lines[push]);
         std::string upper = pointer;
         // Starts at the x, not after it as the case above does, and the message must then speak
         // of the 0X even though the digits changed as well.
         std::transform(upper.begin() + 1, upper.end(), upper.begin() + 1, ::toupper);
         replaceEverywhere(lines, pointer, upper);
         return Broken{push + 1,
                       "pointer " + upper + " begins with 0X; the game writes " + pointer};
     }},
    {"PointerOf17Digits",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 2, 4);
         const std::string pointer = newTopOf(lines[push]);
         // Pads to 17 digits whatever the pointer's length: 0x55d0 is 6 characters long, so 12
         // zeros follow the 1, and 1 + 12 + 4 is 17. The message shows the first 18 characters, 0x
         // and 16 digits.
         const std::string longer =
             "0x1" + std::string(18 - pointer.size(), '0') + pointer.substr(2);
         replaceEverywhere(lines, pointer, longer);
         return Broken{push + 1, "pointer " + longer.substr(0, 18) +
                                     "... has 17 hexadecimal digits; the game writes at most 16"};
     }},
    {"NullWrittenInHexadecimal",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 1, 1);
         // The value is still null and right for an empty stack; only its spelling breaks a rule.
         lines[push].replace(lines[push].find(": 0 ") + 2, 1, "0x0");
         return Broken{push + 1, "pointer 0x0 is null written in hexadecimal; the game writes 0"};
     }},
    {"CardAtNull",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 2, 1);
         lines[push] = lines[push].substr(0, lines[push].rfind(' ') + 1) + "0";
         return Broken{push + 1, "the new top is 0, the null pointer, which no card can be at"};
     }},
    {"DrawNamesAnotherTop",
     [](auto& lines) {
         const std::size_t pop = lineStarting(lines, "m_top           : ");
         // Both draw lines have 18 characters before their pointer, because "m_top" is padded to
         // the width of "m_top->nodeNext".
         const std::string top = lines[pop].substr(18);
         // A pointer the trace really holds, so it is well formed and only names the wrong card.
         // The earlier of the two lines, push 25, is the one reported, with the draw as the other.
         const std::string other = newTopOf(lines[pushLine(lines, 1, 1)]);
         lines[pop] = "m_top           : " + other;
         return Broken{pushLine(lines, 1, 25) + 1,
                       "push 25 set m_top to " + top + ", but line " + std::to_string(pop + 1) +
                           " gives it as " + other,
                       pop + 1};
     }},
    {"LastPushNamesAnotherTop",
     [](auto& lines) {
         // The push line was changed, and the draw that reads it back says
         // so, naming both.
         const std::size_t push = pushLine(lines, 1, 25);
         const std::string top = newTopOf(lines[push]);
         lines[push] = lines[push].substr(0, lines[push].rfind(' ') + 1) + "0x123abc";
         // The draw's first line comes two lines after push 25, with the success line between
         // them; counted from 1 that is push + 3.
         return Broken{push + 1,
                       "push 25 set m_top to 0x123abc, but line " + std::to_string(push + 3) +
                           " gives it as " + top,
                       push + 3};
     }},
    {"DrawNamesAnotherCardBelow",
     [](auto& lines) {
         const std::size_t pop = lineStarting(lines, "m_top->nodeNext : ");
         const std::string below = lines[pop].substr(18);
         lines[pop] = "m_top->nodeNext : 0";
         return Broken{pushLine(lines, 1, 25) + 1,
                       "push 25 set m_top->nodeNext to " + below + ", but line " +
                           std::to_string(pop + 1) + " gives it as 0",
                       pop + 1};
     }},
    {"DrawLineThatIsNoPointerLine",
     [](auto& lines) {
         const std::size_t pop = lineStarting(lines, "m_top->nodeNext : ");
         const std::string below = lines[pop].substr(18);
         // Without the blank before the colon the line has lost its form, so it is reported by
         // itself and not as a disagreement with push 25.
         lines[pop] = "m_top->nodeNext: " + below;
         return Broken{pop + 1, "expected \"m_top->nodeNext : " + below +
                                    "\", the card below the top, found \"" + lines[pop] + "\""};
     }},
    {"CopyLineDropped",
     [](auto& lines) {
         const std::size_t copy = lineStarting(lines, "CCard(const CCard & copyCard)");
         lines.erase(lines.begin() + static_cast<long>(copy));
         return Broken{copy + 2, "expected \"CCard(const CCard & copyCard)\", found \"" +
                                     lines[copy + 1] + "\""};
     }},
    {"HandCardChanged",
     [](auto& lines) {
         const std::size_t row = lineStarting(lines, GameText::kPlayer1Label) + 3;
         const int was = cellNumber(lines[row], 1);
         // Row 2, cell 1 is slot 5, since three slots come before this row. The next number is
         // used, with 12 going round to 1.
         lines[row] = withCellNumber(lines[row], 1, was % 12 + 1);
         return Broken{row + 1,
                       "the hand is not the last six cards of the listing, last first: slot 5 "
                       "shows O " +
                           std::to_string(was % 12 + 1) + ", but the card drawn into it is O " +
                           std::to_string(was)};
     }},
    {"XCardInPlayer1sHand",
     [](auto& lines) {
         const std::size_t row = lineStarting(lines, GameText::kPlayer1Label) + 2;
         lines[row][2] = 'X';
         const std::string number = std::to_string(cellNumber(lines[row], 0));
         return Broken{row + 1,
                       "the hand is not the last six cards of the listing, last first: slot 1 "
                       "shows X " +
                           number + ", but the card drawn into it is O " + number};
     }},
    {"KoreanTurnsUtf8AtPlayer1sPrompt",
     [](auto& lines) {
         const std::size_t prompt = lineStarting(lines, GameText::kPlayer1Prompt);
         // The lines before the prompt stay in CP949, so the prompt is the first line to disagree
         // with them.
         inUtf8From(lines, prompt);
         return Broken{prompt + 1, changedEncoding("UTF-8", "CP949")};
     }},
    {"RejectionNoticeInCp949AfterUtf8",
     [](auto& lines) {
         inUtf8From(lines, 0);
         // Looked up after the conversion, so kPositions has to read the same in both encodings.
         const std::size_t notice = lineStarting(lines, GameText::kPositions) + 1;
         // The notice and the repeated positions form a complete rejected choice, so nothing but
         // the notice's encoding is wrong.
         lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(notice),
                      {GameText::kInvalidChoice, GameText::kPositions});
         return Broken{notice + 1, changedEncoding("CP949", "UTF-8")};
     }},
    {"ResultInCp949AfterUtf8",
     [](auto& lines) {
         // Kept before the conversion and put back after it, which leaves the last line as the
         // only one in CP949.
         const std::string result = lines.back();
         inUtf8From(lines, 0);
         lines.back() = result;
         return Broken{lines.size(), changedEncoding("CP949", "UTF-8")};
     }},
    {"NoEmptyLineAfterPlayer1Chose",
     [](auto& lines) {
         const std::size_t after = lineStarting(lines, GameText::kPositions) + 1;
         lines[after] = "x";
         return Broken{after + 1,
                       "expected a rejection notice or the empty line after player 1's choice, "
                       "found \"x\""};
     }},
    {"ResultNumberInNeitherHand",
     [](auto& lines) {
         const std::string hand = player1Hand(lines);
         // The hand has six cards, so the smallest number it lacks is 7 at most, and the search
         // ends there.
         int absent = 1;
         // "/ 12]" also holds " 2]": such a number is only passed over.
         while (hand.find(" " + std::to_string(absent) + "]") != std::string::npos) {
             ++absent;
         }
         // Player 2's number is kept, so only player 1's can be refused.
         lines.back() = resultLine(absent, chosenNumbers(lines.back()).second);
         return Broken{lines.size(), "player 1's number " + std::to_string(absent) +
                                         " is not in that player's hand"};
     }},
    {"WrongFirstAttacker",
     [](auto& lines) {
         const auto [number1, number2] = chosenNumbers(lines.back());
         // Both numbers stay true and only the order is turned round. With 7 against 3 player 2 is
         // written first; on a tie player 1 is, which is wrong because a tie goes to player 2.
         lines.back() = number1 > number2
                            ? GameText::kGamer2First + std::to_string(number2) + " / " +
                                  GameText::kGamer1Second + std::to_string(number1)
                            : GameText::kGamer1First + std::to_string(number1) + " / " +
                                  GameText::kGamer2Second + std::to_string(number2);
         return Broken{lines.size(),
                       "the wrong player attacks first: the higher number does, and player 2 on "
                       "a tie"};
     }},
    {"TextAfterTheResult",
     [](auto& lines) {
         // Messages are in UTF-8 while the trace is in CP949, so the line is converted for the
         // message, before the blank is added to it.
         const std::string result = *Cp949::toUtf8(lines.back());
         lines.back() += " ";
         return Broken{lines.size(),
                       "expected the result line, \"[선공:Gamer1]:<number> / "
                       "[후공:Gamer2]:<number>\" or the same with the players the other way "
                       "round, found \"" +
                           result + " \", ending in 1 space"};
     }},
    {"LineAfterTheResult",
     [](auto& lines) {
         lines.push_back("x");
         return Broken{lines.size(),
                       "expected the end of the trace after the result line, found \"x\""};
     }},
    {"CutShortAfterThePushes",
     [](auto& lines) {
         const std::size_t done = lineStarting(lines, "card push to stack success");
         const std::string top = newTopOf(lines[done - 1]);
         // Keeps the success line as the last one. The message is placed on the line after it, the
         // first that is missing: with `done` at index 200 the trace has 201 lines and 202 is
         // reported.
         lines.resize(done + 1);
         return Broken{done + 2, "the trace ends early: expected \"m_top           : " + top +
                                     "\", the top the chain left"};
     }},
    {"LastLineWithoutItsLineEnd",
     [](auto& lines) {
         // The lines stay as they are; the false at the end of this case makes SetUp drop the last
         // line end.
         return Broken{lines.size(),
                       "the trace is cut short: its last line has no line end, "
                       "found \"" +
                           *Cp949::toUtf8(lines.back()) + "\""};
     },
     kInconsistent, "\n", false},
    // As a transfer cuts a file: inside a push line.
    {"CutInsideALine",
     [](auto& lines) {
         const std::size_t push = pushLine(lines, 1, 25);
         lines.resize(push + 1);
         // Leaves 30 characters of the push line and, with the false below, no line end. The cut
         // must be reported, not the push line's broken form.
         lines[push].resize(30);
         return Broken{push + 1, "the trace is cut short: its last line has no line end, found \"" +
                                     lines[push] + "\""};
     },
     kInconsistent, "\n", false},
    {"CrlfTraceWithOneLfLine",
     [](auto& lines) {
         for (std::size_t i = 0; i < lines.size(); ++i) {
             if (i != 99) {
                 lines[i] += '\r';
             }
         }
         return Broken{100, "the line ends in LF but the trace's lines end in CRLF"};
     }},
    {"LfTraceWithOneCrlfLine",
     [](auto& lines) {
         lines[99] += '\r';
         return Broken{100, "the line ends in CRLF but the trace's lines end in LF"};
     }},
    {"NulByte",
     [](auto& lines) {
         // The length is given because a string built from the bare literal would end at the NUL.
         lines[5] = std::string("CC\0ard()", 8);
         return Broken{6, "not text: the line holds a NUL byte"};
     },
     kNotATrace},
    {"LineOver4096Bytes",
     [](auto& lines) {
         // One byte over the limit; LineOfExactly4096BytesIsText below tries the limit itself.
         lines[5] = std::string(4097, 'x');
         return Broken{6, "not text: the line is longer than 4096 bytes"};
     },
     kNotATrace},
    {"LineOfExactlyTheLengthShown",
     [](auto& lines) {
         // 120 bytes are still quoted whole, with no count of bytes left out.
         lines[5] = std::string(120, 'x');
         return Broken{6, "expected \"CCard()\", found \"" + std::string(120, 'x') + "\""};
     }},
    {"LineOfExactly4096BytesIsText",
     [](auto& lines) {
         lines[5] = std::string(4096, 'x');
         // The first 120 bytes are quoted and the rest counted: 4096 - 120 = 3976.
         return Broken{6, "expected \"CCard()\", found \"" + std::string(120, 'x') +
                              "\" and 3976 bytes more"};
     }},
};

class TraceRuleTest : public testing::TestWithParam<Corruption> {
protected:
    // The game is played once for the whole suite, with both choices on one line, and the cases
    // share the text. SetUp splits it into lines of its own, so one case's changes do not reach
    // another.
    static void SetUpTestSuite() { played = new std::string(playedTrace("1 6\n")); }
    static void TearDownTestSuite() {
        delete played;
        // Set back to null so that no pointer to the deleted text is left behind.
        played = nullptr;
    }

    void SetUp() override {
        std::vector<std::string> lines = splitLines(*played);
        // Must come before the lines are joined: it changes them, and its result is what the tests
        // compare with.
        broken = GetParam().apply(lines);
        corrupted = joinLines(lines, GetParam().lineEnd);
        if (!GetParam().lastLineEnded) {
            corrupted.pop_back();
        }
    }

    // An empty prefix stands for the checker's own message, which has no line end; the tool's
    // message has the prefix in front and a line end behind.
    void expectMessage(const std::string& actual, const std::string& prefix) const {
        EXPECT_EQ(actual, prefix + broken.message + (prefix.empty() ? "" : "\n"));
    }

    [[nodiscard]] bool breaksARule() const {
        return GetParam().status == TraceVerdict::Status::kInconsistent;
    }
    [[nodiscard]] int toolStatus() const {
        return GetParam().status == TraceVerdict::Status::kInconsistent ? 1 : 2;
    }
    // Names `line` only. Where two lines disagree, the later one appears within the message.
    [[nodiscard]] std::string toolPrefix() const {
        return "cardgame-trace: standard input: line " + std::to_string(broken.line) + ": ";
    }

    // Shared by the suite; null before SetUpTestSuite and after TearDownTestSuite.
    static std::string* played;
    Broken broken;
    std::string corrupted;
};

std::string* TraceRuleTest::played = nullptr;

TEST_P(TraceRuleTest, Checker) {
    std::istringstream in(corrupted);
    TraceChecker checker;
    const TraceVerdict verdict = checker.check(in);
    EXPECT_EQ(verdict.status, GetParam().status);
    EXPECT_EQ(verdict.line, static_cast<std::int64_t>(broken.line));
    // 0 in the cases that name a single line, so this also checks that the checker does not report
    // a second one there.
    EXPECT_EQ(verdict.otherLine, static_cast<std::int64_t>(broken.otherLine));
    expectMessage(verdict.message, "");
}

// check and dot write nothing to standard output for a broken trace; html
// shows a run that breaks a rule whole, saying where, and nothing that is
// no trace at all.
TEST_P(TraceRuleTest, Tools) {
    for (const char* command : {"check", "dot", "html"}) {
        SCOPED_TRACE(command);
        const ProgramRun run = runTraceTool({command}, corrupted);
        EXPECT_EQ(run.exitStatus, toolStatus());
        if (std::string(command) == "html" && breaksARule()) {
            EXPECT_EQ(run.out.rfind("<!DOCTYPE html>", 0), 0U);
            // Looks for the broken line's number in the page's data, with the start of a text
            // after it; the text itself is checked on standard error below.
            EXPECT_NE(run.out.find(R"("dl":)" + std::to_string(broken.line) + R"(,"d":")"),
                      std::string::npos);
        } else {
            EXPECT_EQ(run.out, "");
        }
        expectMessage(run.err, toolPrefix());
    }
}

// text writes the trace as far as its lines can be read as lines: past a
// broken rule, as the program wrote them.
TEST_P(TraceRuleTest, Text) {
    const ProgramRun run = runTraceTool({"text"}, corrupted);
    EXPECT_EQ(run.exitStatus, toolStatus());
    // A line end of the other kind breaks a rule, yet `text` stops before that line as it does for
    // input that is no trace. Such cases are known by how their message begins.
    const bool unreadableLineEnd = broken.message.rfind("the line ends in", 0) == 0;
    const long readable = breaksARule() && !unreadableLineEnd
                              ? std::count(corrupted.begin(), corrupted.end(), '\n')
                              : static_cast<long>(broken.line) - 1;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), readable);
    expectMessage(run.err, toolPrefix());
}

INSTANTIATE_TEST_SUITE_P(, TraceRuleTest, testing::ValuesIn(kCorruptions), CaseName());

}  // namespace
