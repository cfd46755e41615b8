/*
 * Checks the JSON that StepList writes for the page: that a trace line with markup cannot break
 * out of its string, and that quoting escapes what JSON demands while Korean text stays as it is.
 */
#include "StepList.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CaseName.h"
#include "TraceChecker.h"

namespace {

// The list stands inside a script element of the page: nothing in it may
// end that element or open a comment there.
TEST(StepListTest, ALineThatHoldsMarkupStaysInsideItsString) {
    const TraceChecker checker;
    std::ostringstream unused;
    // The list needs an annotated text to be built, though nothing written to this stream is
    // looked at.
    const AnnotatedText text(checker, unused);
    StepList steps(text);
    TraceStep step;
    step.kind = TraceStep::Kind::kStartUp;
    steps.add("</script><!-- & -->", step);
    const std::string json = steps.json(TraceSummary{});
    // The whole JSON is searched, not just the added line, so no other part may bring in an angle
    // bracket either.
    EXPECT_EQ(json.find('<'), std::string::npos) << json;
    EXPECT_EQ(json.find('>'), std::string::npos) << json;
    EXPECT_NE(json.find(R"("\u003c/script\u003e\u003c!-- \u0026 --\u003e")"), std::string::npos)
        << json;
}

struct QuotedCase {
    const char* name;
    std::string text;
    std::string quoted;
};

void PrintTo(const QuotedCase& value, std::ostream* os) {
    *os << value.name;
}

const QuotedCase kQuotedCases[] = {
    {"Plain", "m_top", R"("m_top")"},
    {"QuoteAndBackslash", R"(a"b\c)", R"("a\"b\\c")"},
    {"Tab", "[ O /  2]\t", R"("[ O /  2]\u0009")"},
    {"Korean", u8"선공", u8"\"선공\""},
};

class StepListQuotedTest : public testing::TestWithParam<QuotedCase> {};

TEST_P(StepListQuotedTest, IsAJsonString) {
    EXPECT_EQ(StepList::quoted(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(, StepListQuotedTest, testing::ValuesIn(kQuotedCases), CaseName());

}  // namespace
