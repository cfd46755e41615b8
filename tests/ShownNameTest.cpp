// A file's name as the class report shows it: UTF-8 as it is, CP949
// decoded, anything else and every control character escaped.
#include "ShownName.h"

#include <gtest/gtest.h>

#include "CaseName.h"

namespace {

struct NameCase {
    const char* name;
    std::string bytes;
    const char* shown;
};

void PrintTo(const NameCase& value, std::ostream* os) {
    *os << value.name;
}

const NameCase kNameCases[] = {
    {"Plain", "runs/ana.txt", "runs/ana.txt"},
    // A backslash is doubled, so that no name can pass for another's escape.
    {"WindowsFolder", "runs\\ana.txt", "runs\\\\ana.txt"},
    {"BackslashAndN", "a\\nb.txt", "a\\\\nb.txt"},
    {"KoreanInUtf8", "runs/\xea\xb9\x80\xeb\xaf\xbc\xec\xa7\x80.txt", "runs/김민지.txt"},
    // 김민지 as a Korean Windows writes it into a zip.
    {"KoreanInCp949", "runs/\xb1\xe8\xb9\xce\xc1\xf6.txt", "runs/김민지.txt"},
    {"NeitherUtf8NorCp949", "\xff\xfe.txt", "\\xff\\xfe.txt"},
    {"CutUtf8Sequence", "\xf0\x9f\x82.txt", "\\xf0\\x9f\\x82.txt"},
    {"NewLine", "a\nb.txt", "a\\nb.txt"},
    {"Tab", "a\tb.txt", "a\\tb.txt"},
    {"CarriageReturn", "a\rb.txt", "a\\rb.txt"},
    {"Escape", "\x1b[31mred.txt", "\\x1b[31mred.txt"},
    {"LastControlAndSpace", "a\x1f b.txt", "a\\x1f b.txt"},
    {"Delete", "a\x7f.txt", "a\\x7f.txt"},
    {"C1Control",
     "a\xc2\x9b"
     "31m.txt",
     "a\\u009b31m.txt"},
    {"FirstAndLastC1Controls", "a\xc2\x80\xc2\x9f.txt", "a\\u0080\\u009f.txt"},
    {"NoBreakSpaceIsText",
     "a\xc2\xa0"
     "b.txt",
     "a\xc2\xa0"
     "b.txt"},
    // The marks that turn the text's direction, at each end of their ranges,
    // and their neighbours, which are text.
    {"RightToLeftOverride", "\xe2\x80\xaetxt.gnp", "\\u202etxt.gnp"},
    {"DirectionMarks", "\xe2\x80\x8e\xe2\x80\x8f.txt", "\\u200e\\u200f.txt"},
    {"EmbeddingsAndOverrides", "\xe2\x80\xaa\xe2\x80\xad.txt", "\\u202a\\u202d.txt"},
    {"Isolates", "\xe2\x81\xa6\xe2\x81\xa9.txt", "\\u2066\\u2069.txt"},
    {"NeighboursOfTheDirectionMarks",
     "\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa.txt",
     "\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa.txt"},
    {"PastTheBasicPlane", "\xf0\x9f\x82\xa1.txt", "\xf0\x9f\x82\xa1.txt"},
};

class ShownNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ShownNameTest, IsReadableAndSafe) {
    EXPECT_EQ(ShownName::of(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, ShownNameTest, testing::ValuesIn(kNameCases), CaseName());

}  // namespace
