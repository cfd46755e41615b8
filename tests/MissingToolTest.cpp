// A test that needs a tool is skipped only when the tool is missing, and
// says so with the marker CTest's skip pattern matches; a tool that is there
// but fails fails the test. Tried on the Wine test with Wine named in the
// environment.
#include "MissingTool.h"

#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "ProgramRun.h"

namespace {

struct WineSetting {
    const char* name;
    const char* wine;
    const char* ci;
    int exitStatus;
    bool marked;
};

void PrintTo(const WineSetting& value, std::ostream* os) {
    *os << value.name;
}

const WineSetting kWineSettings[] = {
    {"MissingIsSkipped", "", "false", 0, true},
    {"MissingInCiFails", "", "true", 1, false},
    {"FailingSetUpFails", "/bin/false", "false", 1, false},
};

class MissingToolTest : public testing::TestWithParam<WineSetting> {};

TEST_P(MissingToolTest, SkipsOnlyIfMissing) {
    ProgramSetup setup;
    setup.command = {WINDOWS_TESTS_EXECUTABLE, "--gtest_filter=*/X86_64_OneChoicePerLine"};
    // Any file will do as the program: Wine is the tool tried here.
    setup.environment = {std::string("CARDGAME_TEST_WINE=") + GetParam().wine,
                         "CARDGAME_TEST_WINDOWS_PROGRAM=" WINDOWS_TESTS_EXECUTABLE,
                         std::string("CI=") + GetParam().ci};
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus);
    // Not shown on failure: the marker would make this test look skipped.
    EXPECT_EQ(run.out.find(kMissingToolMarker) != std::string::npos, GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(, MissingToolTest, testing::ValuesIn(kWineSettings), CaseName());

}  // namespace
