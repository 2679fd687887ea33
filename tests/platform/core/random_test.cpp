#include <gtest/gtest.h>

#include <array>
#include <set>

#include "platform/core/random.hpp"

namespace rb {
namespace {

// Both streams' sources: the gameplay one over the Mersenne twister, the looks' one over QuickBits.
template <class Source>
class RandomSources : public ::testing::Test {};
using Sources = ::testing::Types<RandomSource, LooksRandomSource>;
TYPED_TEST_SUITE(RandomSources, Sources);

TYPED_TEST(RandomSources, IntRangeExcludesItsSecondBoundAndFloatRangeKeepsBoth) {
    TypeParam random(7);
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

TYPED_TEST(RandomSources, SameSeedGivesTheSameSequenceAndAnotherSeedAnother) {
    TypeParam a(42);
    TypeParam b(42);
    TypeParam c(43);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const float drawn = a.Range(0.0f, 1.0f);
        ASSERT_EQ(drawn, b.Range(0.0f, 1.0f));
        differ += drawn != c.Range(0.0f, 1.0f) ? 1 : 0;
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        c.Range(0, 1000);
    }
    EXPECT_GT(differ, 95) << "the next seed starts another sequence";
    a.Seed(42);
    TypeParam fresh(42);
    EXPECT_EQ(a.Range(0.0f, 1.0f), fresh.Range(0.0f, 1.0f)) << "seeding again starts over";
}

// Each of 16 equal parts of the range, and each of the draw's bits, is hit about as often as the
// others: a generator whose state stops changing or whose bits stick fails by far.
TYPED_TEST(RandomSources, DrawsFillTheRangeEvenly) {
    constexpr int kDraws = 32000;
    constexpr int kParts = 16;
    TypeParam random(8191);
    std::array<int, kParts> parts{};
    for (int i = 0; i < kDraws; ++i) ++parts[static_cast<std::size_t>(random.Range(0, kParts))];
    double chiSquare = 0.0;
    constexpr double expected = static_cast<double>(kDraws) / kParts;
    for (const int count : parts) chiSquare += (count - expected) * (count - expected) / expected;
    // 15 degrees of freedom: above 37.7 once in a thousand.
    EXPECT_LT(chiSquare, 37.7);
    std::array<int, 24> ones{};
    for (int i = 0; i < kDraws; ++i) {
        const int draw = random.Range(0, 1 << 24);
        for (std::size_t bit = 0; bit < ones.size(); ++bit) ones[bit] += (draw >> bit) & 1;
    }
    for (std::size_t bit = 0; bit < ones.size(); ++bit) {
        EXPECT_NEAR(ones[bit], kDraws / 2, kDraws / 40) << "bit " << bit;
    }
}

// The gameplay stream is the one every replay was flown with: its draws stay as they were.
TEST(RandomSource, TheGameplayStreamDrawsAsItAlwaysDid) {
    RandomSource random(5489u);
    std::mt19937 twister(5489u);
    for (int i = 0; i < 50; ++i) {
        const double unit = static_cast<double>(twister()) / static_cast<double>(std::mt19937::max());
        ASSERT_EQ(random.Range(-3.0f, 7.0f), static_cast<float>(-3.0 + 10.0 * unit)) << i;
    }
}

}  // namespace
}  // namespace rb
