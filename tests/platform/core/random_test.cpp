#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.hpp"

namespace rb {
namespace {

TEST(RandomSource, IntRangeExcludesItsSecondBoundAndFloatRangeKeepsBoth) {
    RandomSource random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = random.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    std::set<int> downward;
    for (int i = 0; i < 500; ++i) downward.insert(random.Range(-5, -10));
    EXPECT_EQ(downward, (std::set<int>{-9, -8, -7, -6, -5})) << "first bound in, second out, either order";
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomSource, SameSeedGivesTheSameSequence) {
    RandomSource a(42);
    RandomSource b(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
}

}  // namespace
}  // namespace rb
