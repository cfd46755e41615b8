#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "GlibcRandom.h"
#include "MsvcrtRandom.h"

namespace {

// Seeds from both ends of the range srand takes, and the ones the README and
// the tests deal with.
const unsigned int kSeeds[] = {0U,        1U,          2U,          5U,         42U,
                               20261215U, 2147483647U, 2147483648U, 4294967295U};

TEST(GlibcRandomTest, DealsAsThisCLibraryDoesForEverySeed) {
    for (const unsigned int seed : kSeeds) {
        std::srand(seed);
        GlibcRandom generator(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(generator.next(), std::rand()) << "seed " << seed << ", result " << i;
        }
    }
}

// The first results of Microsoft's rand after srand(1), as its documentation
// and every Windows program print them.
TEST(MsvcrtRandomTest, GivesMicrosoftsFirstResultsForSeedOne) {
    MsvcrtRandom generator(1);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(generator.next());
    }
    EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(MsvcrtRandomTest, StaysWithinFifteenBitsAcrossTheStatesWrap) {
    MsvcrtRandom generator(4294967295U);
    for (int i = 0; i < 100000; ++i) {
        const int value = generator.next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

}  // namespace
