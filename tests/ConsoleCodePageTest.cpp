/*
 * Runs ConsoleCodePage against an in-memory console and checks when it switches the output code
 * page and when it puts the old one back. Each test sets the fake's flags first and then makes the
 * object in an inner block, so that its destructor has run before the recorded switches are
 * compared. The list of switches, and not just the final page, shows that nothing was touched or
 * that a page came back exactly once.
 */
#include "ConsoleCodePage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A console that records every code page it is switched to.
class FakeConsole : public ConsoleCodePage::Console {
public:
    [[nodiscard]] bool outputIsConsole() const override { return isConsole; }
    [[nodiscard]] unsigned outputCodePage() const override { return codePage; }
    // Page 949 alone can be reported missing; any other page, 65001 included, counts as installed.
    [[nodiscard]] bool isInstalled(unsigned page) const override {
        return page != ConsoleCodePage::kCp949 || cp949Installed;
    }
    void setOutputCodePage(unsigned page) override {
        codePage = page;
        switches.push_back(page);
    }

    bool isConsole = true;
    bool cp949Installed = true;
    // The page the console starts on, and so the 437 that the tests expect back.
    unsigned codePage = 437;
    std::vector<unsigned> switches;
};

class ConsoleCodePageTest : public testing::Test {
protected:
    FakeConsole console;
};

TEST_F(ConsoleCodePageTest, SwitchesWhileTheGameRunsAndPutsTheOldOneBack) {
    {
        const ConsoleCodePage switched(console, ConsoleCodePage::kCp949);
        EXPECT_EQ(console.codePage, 949U);
    }
    EXPECT_EQ(console.switches, (std::vector<unsigned>{949, 437}));
}

TEST_F(ConsoleCodePageTest, Utf8IsCodePage65001) {
    const ConsoleCodePage switched(console, ConsoleCodePage::codePageOf(TextEncoding::kUtf8));
    EXPECT_EQ(console.codePage, 65001U);
    EXPECT_EQ(ConsoleCodePage::codePageOf(TextEncoding::kCp949), 949U);
}

TEST_F(ConsoleCodePageTest, LeavesAFileOrAPipeAlone) {
    // Cleared before the object is made: the switch happens during construction, so a later change
    // would come too late.
    console.isConsole = false;
    { const ConsoleCodePage switched(console, ConsoleCodePage::kCp949); }
    EXPECT_TRUE(console.switches.empty());
}

TEST_F(ConsoleCodePageTest, LeavesTheConsoleAloneWithoutCodePage949) {
    console.cp949Installed = false;
    { const ConsoleCodePage switched(console, ConsoleCodePage::kCp949); }
    EXPECT_TRUE(console.switches.empty());
}

TEST_F(ConsoleCodePageTest, AConsoleAlreadyOn949IsNotTouched) {
    console.codePage = 949;
    { const ConsoleCodePage switched(console, ConsoleCodePage::kCp949); }
    EXPECT_TRUE(console.switches.empty());
}

// An interrupt or a quick exit restores the code page before the
// destructor could; the destructor then does nothing more.
TEST_F(ConsoleCodePageTest, AnInterruptPutsTheOldOneBackOnce) {
    {
        const ConsoleCodePage switched(console, ConsoleCodePage::kCp949);
        // This call switches back to 437 while the object is still alive. The second call and the
        // destructor must add nothing, or the list would hold more than 949 and 437.
        ConsoleCodePage::restoreActive();
        EXPECT_EQ(console.codePage, 437U);
        ConsoleCodePage::restoreActive();
    }
    EXPECT_EQ(console.switches, (std::vector<unsigned>{949, 437}));
}

TEST_F(ConsoleCodePageTest, NothingToRestoreOnceTheSwitchIsOver) {
    { const ConsoleCodePage switched(console, ConsoleCodePage::kCp949); }
    // The destructor has already restored 437, so a switch still registered as active would show
    // here as a third entry.
    ConsoleCodePage::restoreActive();
    EXPECT_EQ(console.switches, (std::vector<unsigned>{949, 437}));
}

}  // namespace
