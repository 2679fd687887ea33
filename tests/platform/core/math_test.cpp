/*
 * Tables the float to int conversion, which drops the fraction toward zero and gives an empty
 * optional for NaN, infinities and values beyond int.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "platform/core/math.hpp"

namespace rb {
namespace {

TEST(IntIfFits, ConvertsOnlyWhatAnIntHolds) {
    // Just below 2^31 floats lie 128 apart, so 2147483520 is followed directly by 2147483648, one
    // past the largest int.
    const struct {
        float value;
        std::optional<int> expected;
    } cases[] = {
        {1.9f, 1},
        {-1.9f, -1},
        {40000.0f, 40000},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {-2147483648.0f, -2147483647 - 1},
        {2147483648.0f, std::nullopt},
        {3e38f, std::nullopt},
        {-3e38f, std::nullopt},
        {std::numeric_limits<float>::infinity(), std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(IntIfFits(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace rb
