#include "MessageCatalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Translation.h"

namespace {

// The Korean catalog as the build compiled it from po/ko.po.
class MessageCatalogTest : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(KOREAN_CATALOG, std::ios::binary);
        ASSERT_TRUE(file) << "cannot open " << KOREAN_CATALOG;
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    [[nodiscard]] MessageCatalog catalog(std::size_t size) const {
        return {reinterpret_cast<const unsigned char*>(bytes.data()), size};
    }

    std::vector<char> bytes;
};

TEST_F(MessageCatalogTest, FindsEachTranslationAndNothingElse) {
    const MessageCatalog whole = catalog(bytes.size());
    EXPECT_GT(whole.count(), 50U);
    EXPECT_STREQ(whole.find("standard input"), "표준 입력");
    EXPECT_STREQ(whole.find("invalid seed '{1}': give a whole number from 0 to {2}"),
                 "잘못된 시드 '{1}': 0부터 {2}까지의 정수를 지정하세요");
    EXPECT_EQ(whole.find("standard inpu"), nullptr);
    EXPECT_EQ(whole.find("standard input "), nullptr);
    EXPECT_EQ(whole.find("card push to stack success"), nullptr);
}

TEST_F(MessageCatalogTest, ACatalogCutShortOrMalformedHoldsNothing) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{19}, bytes.size() / 2, bytes.size() - 1}) {
        const MessageCatalog cut = catalog(size);
        EXPECT_EQ(cut.count(), 0U) << size << " bytes";
        EXPECT_EQ(cut.find("standard input"), nullptr) << size << " bytes";
    }
    std::vector<char> wrongTable = bytes;
    wrongTable[12] = '\xff';
    wrongTable[15] = '\x7f';
    const MessageCatalog wrong(reinterpret_cast<const unsigned char*>(wrongTable.data()),
                               wrongTable.size());
    EXPECT_EQ(wrong.count(), 0U);
}

// Without a language asked for, every text is the English given, its
// values put in their places in any order.
TEST(TranslationTest, EnglishWithItsValuesInPlace) {
    EXPECT_STREQ(Translation::tr("standard input"), "standard input");
    EXPECT_EQ(Translation::tr("{2} before {1}, {1} again", {"one", "two"}),
              "two before one, one again");
    EXPECT_EQ(Translation::tr("{1} and {3}", {"kept"}), "kept and {3}");
    EXPECT_EQ(Translation::tr("{x} {", {"unused"}), "{x} {");
}

}  // namespace
