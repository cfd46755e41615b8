#include "WildcardMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"

namespace {

// A pattern, the names a folder's search listed for it in the order it
// listed them (Wine happens to list them sorted; Windows need not), and the
// arguments they become.
struct WildcardCase {
    std::string name;
    std::wstring pattern;
    std::vector<std::wstring> listed;
    std::vector<std::wstring> arguments;
};

const WildcardCase kWildcardCases[] = {
    {"SortedWhateverTheListsOrder",
     L"*.txt",
     {L"c.txt", L"a.txt", L"b.txt"},
     {L"a.txt", L"b.txt", L"c.txt"}},
    {"DotsAreNoFiles", L"*", {L".", L"..", L"a.txt"}, {L"a.txt"}},
    {"NothingButDots", L"*", {L".", L".."}, {}},
    {"KeepsItsFolder", L"class\\*.txt", {L"b.txt", L"a.txt"}, {L"class\\a.txt", L"class\\b.txt"}},
    {"KeepsItsFolderAfterASlash", L"C:/hw/?.txt", {L"a.txt"}, {L"C:/hw/a.txt"}},
    {"KeepsItsDrive", L"Z:*.txt", {L"x.txt"}, {L"Z:x.txt"}},
    {"KoreanNamesByTheirLetters",
     L"*.txt",
     {L"\ud558.txt", L"\uac00.txt", L"z.txt"},
     {L"z.txt", L"\uac00.txt", L"\ud558.txt"}},
};

class WildcardMatchTest : public testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardMatchTest, NamesEachFileAsCmdsProgramsDo) {
    const WildcardCase& wildcard = GetParam();
    EXPECT_EQ(WildcardMatch::named(wildcard.pattern, wildcard.listed), wildcard.arguments);
}

INSTANTIATE_TEST_SUITE_P(, WildcardMatchTest, testing::ValuesIn(kWildcardCases), CaseName());

}  // namespace
