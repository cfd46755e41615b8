// Reading a trace's lines: the longest line allowed, lines that cross the
// read buffer's boundary, the line a failure is named at, and line numbers
// past 32 bits.
#include "LineSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

struct Read {
    std::vector<LineSource::Status> statuses;
    std::vector<std::string> lines;
    std::int64_t lastLineNumber = 0;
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

}  // namespace
