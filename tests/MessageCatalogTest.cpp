/*
 * Looks texts up in a compiled message catalog and checks that a damaged one is refused as a
 * whole. The catalog tests share one path: the set-up loads the file into memory, a test passes
 * those bytes, a shortened length or an altered copy to a MessageCatalog, then asks for its count
 * and for texts. Refusal shows as a count of 0 and a null result. The last test needs no catalog
 * and checks how numbered values are put into English texts.
 */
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
    // The fatal assertion here keeps the test body from running on an empty buffer.
    void SetUp() override {
        std::ifstream file(KOREAN_CATALOG, std::ios::binary);
        ASSERT_TRUE(file) << "cannot open " << KOREAN_CATALOG;
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The size may be smaller than the buffer, which is how a file cut short is imitated; it must
    // not be larger.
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
    // One letter too few and one space too many: a lookup that compared just a prefix would accept
    // one of them.
    EXPECT_EQ(whole.find("standard inpu"), nullptr);
    EXPECT_EQ(whole.find("standard input "), nullptr);
    EXPECT_EQ(whole.find("card push to stack success"), nullptr);
}

// Where the n-th text of a table (12 for the originals, 16 for the
// translations) ends, as the header and that table's entry say.
std::size_t endOfText(const std::vector<char>& bytes, std::size_t tableAt, std::uint32_t index) {
    // Reads four bytes as a little-endian number, from the highest byte down: 1c 00 00 00 gives
    // 28. The cast to unsigned char keeps a byte above 0x7f from being sign-extended over the
    // others.
    const auto word = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t byte = 4; byte-- > 0;) {
            value = value << 8 | static_cast<unsigned char>(bytes[at + byte]);
        }
        return std::size_t{value};
    };
    // An entry is eight bytes, the text's length and then its offset, so entry 3 of a table at 28
    // starts at 52. Offset plus length is the position of the closing NUL, which the length leaves
    // out.
    const std::size_t entry = word(tableAt) + std::size_t{index} * 8;
    return word(entry + 4) + word(entry);
}

TEST_F(MessageCatalogTest, ATextWithoutItsClosingNulMakesTheCatalogHoldNothing) {
    for (const std::size_t table : {std::size_t{12}, std::size_t{16}}) {
        std::vector<char> unclosed = bytes;
        // One text of many is damaged, yet the whole catalog has to come out empty.
        unclosed[endOfText(bytes, table, 3)] = 'x';
        const MessageCatalog read(reinterpret_cast<const unsigned char*>(unclosed.data()),
                                  unclosed.size());
        EXPECT_EQ(read.count(), 0U) << "table at " << table;
        EXPECT_EQ(read.find("standard input"), nullptr) << "table at " << table;
    }
}

// The originals in a compiled catalog are sorted by byte, so a text that starts with a space and
// one that starts with a brace lie towards opposite ends, where a search with a wrong bound would
// miss them.
TEST_F(MessageCatalogTest, FindsTheFirstAndTheLastText) {
    const MessageCatalog whole = catalog(bytes.size());
    EXPECT_STREQ(whole.find(" (cardgame-trace --help tells more)"),
                 " (자세한 내용은 cardgame-trace --help)");
    EXPECT_STREQ(whole.find("{1}: line {2}: {3}"), "{1}: {2}번째 줄: {3}");
}

TEST_F(MessageCatalogTest, ACatalogCutShortOrMalformedHoldsNothing) {
    // 19 bytes end inside the header word at 16, which locates the translations. The buffer still
    // holds the whole file, so the catalog has to go by the size it is given.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{19}, bytes.size() / 2, bytes.size() - 1}) {
        const MessageCatalog cut = catalog(size);
        EXPECT_EQ(cut.count(), 0U) << size << " bytes";
        EXPECT_EQ(cut.find("standard input"), nullptr) << size << " bytes";
    }
    std::vector<char> wrongTable = bytes;
    // Sets the lowest and the highest byte of the originals' table offset, which makes it at least
    // 0x7f0000ff, far past the end of the file.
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
    // A number without a value stays as written, and so do braces that hold no number or are not
    // closed.
    EXPECT_EQ(Translation::tr("{1} and {3}", {"kept"}), "kept and {3}");
    EXPECT_EQ(Translation::tr("{x} {", {"unused"}), "{x} {");
}

}  // namespace
