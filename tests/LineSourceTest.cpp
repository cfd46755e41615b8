// Reading a trace's lines: the longest line allowed, lines that cross the
// read buffer's boundary, the line a failure is named at, line numbers past
// 32 bits, and text as Windows saves it, behind a byte-order mark.
#include "LineSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

struct Read {
    std::vector<LineSource::Status> statuses;
    std::vector<std::string> lines;
    std::int64_t lastLineNumber = 0;
    SavedAs savedAs = SavedAs::kAsWritten;
};

// Reads until the end or the first failure.
Read readAll(const std::string& text, std::int64_t linesBefore = 0) {
    std::istringstream in(text);
    LineSource source(in, linesBefore);
    Read read;
    std::string line;
    for (;;) {
        const LineSource::Status status = source.next(line);
        read.statuses.push_back(status);
        read.lastLineNumber = source.lineNumber();
        read.savedAs = source.savedAs();
        if (status != LineSource::Status::kLine) {
            return read;
        }
        read.lines.push_back(line);
    }
}

// Short lines that fill the read buffer up to `offset` bytes.
std::string filler(std::size_t offset) {
    std::string text;
    while (text.size() + 16 <= offset) {
        text += "CCard()\n";
    }
    return text + std::string(offset - text.size() - 1, 'x') + "\n";
}

TEST(LineSourceTest, TakesALineOfExactlyTheLongestLength) {
    const std::string longest(LineSource::kLongestLine, 'x');
    for (const char* end : {"\n", "\r\n"}) {
        const Read read = readAll(longest + end);
        ASSERT_EQ(read.lines.size(), 1U) << end;
        EXPECT_EQ(read.lines[0], longest);
        EXPECT_EQ(read.statuses.back(), LineSource::Status::kEnd);
    }
}

TEST(LineSourceTest, RefusesALineOneByteLonger) {
    const Read read = readAll("a\n" + std::string(LineSource::kLongestLine + 1, 'x') + "\r\n");
    EXPECT_EQ(read.statuses.back(), LineSource::Status::kLineTooLong);
    EXPECT_EQ(read.lastLineNumber, 2);
}

// The line starts 2,000 bytes before the buffer's end, so neither part alone
// is too long.
TEST(LineSourceTest, JudgesALineAcrossTheBufferBoundaryWhole) {
    const std::string before = filler(kBufferSize - 2000);
    const auto linesBefore =
        static_cast<std::int64_t>(std::count(before.begin(), before.end(), '\n'));

    const Read tooLong = readAll(before + std::string(5000, 'y') + "\n");
    EXPECT_EQ(tooLong.statuses.back(), LineSource::Status::kLineTooLong);
    EXPECT_EQ(tooLong.lastLineNumber, linesBefore + 1);

    const std::string crossing = std::string(2500, 'y') + std::string(1500, 'z');
    const Read whole = readAll(before + crossing + "\n");
    EXPECT_EQ(whole.statuses.back(), LineSource::Status::kEnd);
    EXPECT_EQ(whole.lines.back(), crossing);
}

TEST(LineSourceTest, TellsANulByteFromALongLine) {
    EXPECT_EQ(readAll(std::string("a\0b\n", 4)).statuses.back(), LineSource::Status::kNulByte);
    EXPECT_EQ(readAll(std::string(5000, 'x') + '\0' + "\n").statuses.back(),
              LineSource::Status::kLineTooLong);
}

TEST(LineSourceTest, NamesTheLastLineWhenItHasNoLineEnd) {
    const Read read = readAll("a\nb\nc");
    EXPECT_EQ(read.statuses.back(), LineSource::Status::kUnfinished);
    EXPECT_EQ(read.lastLineNumber, 3);
}

TEST(LineSourceTest, KeepsTheLineEndsTheFirstLineSets) {
    EXPECT_EQ(readAll("a\r\nb\n").statuses.back(), LineSource::Status::kMixedLineEnds);
    EXPECT_EQ(readAll("a\nb\r\n").statuses.back(), LineSource::Status::kMixedLineEnds);
    EXPECT_EQ(readAll("a\r\nb\r\n").statuses.back(), LineSource::Status::kEnd);
}

TEST(LineSourceTest, CountsPastTwoToTheThirtyFirst) {
    constexpr std::int64_t kLinesBefore = (std::int64_t{1} << 31) - 1;
    const Read read = readAll("a\nb\nc\n", kLinesBefore);
    EXPECT_EQ(read.lastLineNumber, kLinesBefore + 3);
}

// UTF-8 text as UTF-16 with its mark, in either byte order, a unit at a
// time: the test's own encoder, for letters of the Basic Multilingual Plane
// and, as surrogate pairs, past it.
std::string utf16(const std::u32string& text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xff\xfe" : "\xfe\xff";
    const auto unit = [&bytes, littleEndian](char32_t value) {
        const char high = static_cast<char>(value >> 8);
        const char low = static_cast<char>(value & 0xff);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    };
    for (const char32_t letter : text) {
        if (letter >= 0x10000) {
            unit(0xd800 + ((letter - 0x10000) >> 10));
            unit(0xdc00 + ((letter - 0x10000) & 0x3ff));
        } else {
            unit(letter);
        }
    }
    return bytes;
}

struct MarkedCase {
    const char* name;
    std::string bytes;
    SavedAs savedAs;
    std::vector<std::string> lines;
    LineSource::Status last = LineSource::Status::kEnd;
};

void PrintTo(const MarkedCase& value, std::ostream* os) {
    *os << value.name;
}

const MarkedCase kMarkedCases[] = {
    {"Utf8WithMark",
     "\xef\xbb\xbfMemory Leak? 0\nCCard()\n",
     SavedAs::kUtf8WithMark,
     {"Memory Leak? 0", "CCard()"}},
    {"Utf16LittleEndian",
     utf16(U"Memory Leak? 0\r\n\ud50c\ub808\uc774\r\n", true),
     SavedAs::kUtf16LeWithMark,
     {"Memory Leak? 0", "\xed\x94\x8c\xeb\xa0\x88\xec\x9d\xb4"}},
    {"Utf16BigEndian", utf16(U"a\nb\n", false), SavedAs::kUtf16BeWithMark, {"a", "b"}},
    {"Utf16PastTheBasicPlane",
     utf16(U"\U0001F0A1\n", true),
     SavedAs::kUtf16LeWithMark,
     {"\xf0\x9f\x82\xa1"}},
    // Each edge of a UTF-8 length, and of the surrogates: U+007F, U+0080,
    // U+07FF, U+0800, U+D7FF, U+E000, U+FFFF, U+10000 and U+10FFFF.
    {"Utf16AtEveryEdge",
     utf16(U"\u007f\u0080\u07ff\u0800\ud7ff\ue000\uffff\U00010000\U0010FFFF\n", false),
     SavedAs::kUtf16BeWithMark,
     {"\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80"
      "\xf4\x8f\xbf\xbf"}},
    // A surrogate without its partner, and a last odd byte, are no letters.
    {"Utf16LoneHighSurrogate",
     utf16(U"a", true) + "\x3d\xd8" + utf16(U"b\n", true).substr(2),
     SavedAs::kUtf16LeWithMark,
     {"a\xef\xbf\xbd"
      "b"}},
    {"Utf16LoneLowSurrogate",
     utf16(U"a", false) + std::string("\xdc\x00", 2) + utf16(U"\n", false).substr(2),
     SavedAs::kUtf16BeWithMark,
     {"a\xef\xbf\xbd"}},
    // The first low surrogate of two is no high one: each is a letter alone.
    {"Utf16TwoLoneLowSurrogates",
     utf16(U"a", false) + std::string("\xdc\x00\xdc\x00", 4) + utf16(U"\n", false).substr(2),
     SavedAs::kUtf16BeWithMark,
     {"a\xef\xbf\xbd\xef\xbf\xbd"}},
    {"Utf16HighSurrogateLast",
     utf16(U"a\n", true) + "\x3d\xd8",
     SavedAs::kUtf16LeWithMark,
     {"a"},
     LineSource::Status::kUnfinished},
    {"Utf16OddByteLast",
     utf16(U"a\n", true) + "b",
     SavedAs::kUtf16LeWithMark,
     {"a"},
     LineSource::Status::kUnfinished},
    {"Utf16NulIsANulByte",
     utf16(std::u32string(U"a\0b\n", 4), true),
     SavedAs::kUtf16LeWithMark,
     {},
     LineSource::Status::kNulByte},
    {"MarkAlone", "\xff\xfe", SavedAs::kUtf16LeWithMark, {}},
    // Without a mark, UTF-16 holds NUL bytes: no text, as before.
    {"Utf16WithoutMark",
     utf16(U"a\n", true).substr(2),
     SavedAs::kAsWritten,
     {},
     LineSource::Status::kNulByte},
    {"NotAMarkButText", "\xef\xbbx\n", SavedAs::kAsWritten, {"\xef\xbbx"}},
};

class MarkedTextTest : public testing::TestWithParam<MarkedCase> {};

TEST_P(MarkedTextTest, ReadsTheTextItHolds) {
    const MarkedCase& marked = GetParam();
    const Read read = readAll(marked.bytes);
    EXPECT_EQ(read.lines, marked.lines);
    EXPECT_EQ(read.statuses.back(), marked.last);
    EXPECT_EQ(read.savedAs, marked.savedAs);
}

INSTANTIATE_TEST_SUITE_P(, MarkedTextTest, testing::ValuesIn(kMarkedCases), CaseName());

// Converted a buffer at a time: a surrogate pair split between two reads,
// and a line longer than the longest after conversion, though not before.
TEST(LineSourceTest, ConvertsUtf16AcrossTheReadBuffer) {
    std::u32string text;
    std::vector<std::string> lines;
    while (text.size() * 2 < kBufferSize * 3) {
        text += U"\uac00\uac00\uac00\U0001F0A1\n";
        lines.emplace_back("\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xf0\x9f\x82\xa1");
    }
    for (const std::size_t shift : {0, 1, 2, 3}) {
        const std::u32string shifted = std::u32string(shift, U'x') + U"\n" + text;
        std::vector<std::string> expected = {std::string(shift, 'x')};
        expected.insert(expected.end(), lines.begin(), lines.end());
        const Read read = readAll(utf16(shifted, true));
        EXPECT_EQ(read.statuses.back(), LineSource::Status::kEnd) << shift;
        EXPECT_EQ(read.lines, expected) << shift;
    }
    const std::u32string wide(LineSource::kLongestLine / 3 + 1, U'\uac00');
    EXPECT_EQ(readAll(utf16(wide + U"\n", false)).statuses.back(),
              LineSource::Status::kLineTooLong);
}

}  // namespace

namespace {

// Read through an editor's damage: the lines as the game wrote them, and
// the first line of each kind of damage found.
struct DamageCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    LineSource::Damage damage;
};

void PrintTo(const DamageCase& value, std::ostream* os) {
    *os << value.name;
}

LineSource::Damage damageOf(std::int64_t tabs, std::int64_t spaces, std::int64_t trimmed,
                            std::int64_t added, std::int64_t mixed, std::int64_t empty, bool lost) {
    LineSource::Damage damage;
    damage.tabsBecameSpaces = tabs;
    damage.spacesBecameTabs = spaces;
    damage.trailingTabsTrimmed = trimmed;
    damage.trailingSpacesAdded = added;
    damage.lineEndsMixed = mixed;
    damage.emptyLinesAtTheEnd = empty;
    damage.lastLineEndLost = lost;
    return damage;
}

const std::string kRow = "[ O /  2]\t[ O / 12]\t[ X /  3]\t";
const std::string kPush = "[2]:card->nodeNext : 0xa0                m_top  : 0xb0";

const DamageCase kDamageCases[] = {
    {"None", "a\n\nb\n" + kRow + "\n", {"a", "", "b", kRow}, damageOf(0, 0, 0, 0, 0, 0, false)},
    {"TabsExpanded",
     "x\n[ O /  2]       [ O / 12]       [ X /  3]       \n",
     {"x", kRow},
     damageOf(2, 0, 0, 0, 0, 0, false)},
    {"TrailingTabTrimmed",
     "[ O /  2]\t[ O / 12]\t[ X /  3]\n",
     {kRow},
     damageOf(0, 0, 1, 0, 0, 0, false)},
    {"CopiedFromATerminal",
     "[ O /  2]       [ O / 12]       [ X /  3]\n",
     {kRow},
     damageOf(1, 0, 1, 0, 0, 0, false)},
    {"BlanksAdded", "a \n" + kRow + " \t\n", {"a", kRow}, damageOf(0, 0, 0, 1, 0, 0, false)},
    {"PushSpacesTabbed",
     "[2]:card->nodeNext : 0xa0\t\tm_top  : 0xb0\nm_top\t\t  : 0xb0\n",
     {kPush, "m_top           : 0xb0"},
     damageOf(0, 1, 0, 0, 0, 0, false)},
    {"LineEndsMixed", "a\r\nb\nc\r\n", {"a", "b", "c"}, damageOf(0, 0, 0, 0, 2, 0, false)},
    {"EmptyLinesAtTheEnd", "a\n\nb\n\n\n", {"a", "", "b"}, damageOf(0, 0, 0, 0, 0, 4, false)},
    {"LastLineEndLost", "a\nb", {"a", "b"}, damageOf(0, 0, 0, 0, 0, 0, true)},
    // What is no row of cells, nor a push's or a draw's spacing, is left.
    {"NotARow",
     "[ O /  2]x\t\n[ O / 1\t\n[ O /  2][ O / 12]\t\n",
     {"[ O /  2]x", "[ O / 1", "[ O /  2][ O / 12]\t"},
     damageOf(0, 0, 0, 1, 0, 0, false)},
};

class LineSourceDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(LineSourceDamageTest, ReadsTheLinesAsTheGameWroteThem) {
    std::istringstream in(GetParam().text);
    LineSource source(in);
    source.readThroughDamage();
    std::vector<std::string> lines;
    std::string line;
    LineSource::Status status;
    while ((status = source.next(line)) == LineSource::Status::kLine) {
        lines.push_back(line);
        EXPECT_EQ(source.lineNumber(), static_cast<std::int64_t>(lines.size()));
    }
    EXPECT_EQ(status, LineSource::Status::kEnd);
    EXPECT_EQ(lines, GetParam().lines);
    const LineSource::Damage& found = source.damage();
    const LineSource::Damage& expected = GetParam().damage;
    EXPECT_EQ(found.tabsBecameSpaces, expected.tabsBecameSpaces);
    EXPECT_EQ(found.spacesBecameTabs, expected.spacesBecameTabs);
    EXPECT_EQ(found.trailingTabsTrimmed, expected.trailingTabsTrimmed);
    EXPECT_EQ(found.trailingSpacesAdded, expected.trailingSpacesAdded);
    EXPECT_EQ(found.lineEndsMixed, expected.lineEndsMixed);
    EXPECT_EQ(found.emptyLinesAtTheEnd, expected.emptyLinesAtTheEnd);
    EXPECT_EQ(found.lastLineEndLost, expected.lastLineEndLost);
    EXPECT_EQ(found.any(), GetParam().name != std::string("None"));
}

INSTANTIATE_TEST_SUITE_P(, LineSourceDamageTest, testing::ValuesIn(kDamageCases), CaseName());

}  // namespace
