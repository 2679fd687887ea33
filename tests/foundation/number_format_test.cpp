/*
 * Holds the text forms of numbers to exact strings. Tables pair a value with the text it must
 * give, and one long sweep compares two routes to the same text. The functions are called
 * statically with no set-up, so no case depends on another, and the value streamed after a check
 * tells which row failed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "foundation/number_format.hpp"

namespace rb {
namespace {

// A tie goes to the even whole number: 12.5 gives 12, yet 13.5 gives 14. A negative that rounds to
// zero loses its sign, so -0.5 reads 0.
TEST(NumberFormat, WholeNumbersSendHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {12.5, "12"}, {13.5, "14"},  {0.5, "0"},     {1.5, "2"},       {2.5, "2"},
        {0.49, "0"},  {12.51, "13"}, {25.0, "25"},   {-0.5, "0"},      {-0.2, "0"},
        {-1.5, "-2"}, {-2.5, "-2"},  {99.99, "100"}, {3.0000001, "3"}, {1e6, "1000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Whole(c.value), c.shown) << c.value;
}

// 2.125 and 2.375 are exact in binary, so both are true ties at two places and go to the even
// digit, 2.12 and 2.38. Trailing zeros are dropped: 59.999 rounds to 60.00 and reads 60.
TEST(NumberFormat, TwoDecimalsInTheShortestForm) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {2.5f, "2.5"},    {3.5f, "3.5"},      {3.0f, "3"},       {0.0f, "0"},     {2.125f, "2.12"},
        {2.375f, "2.38"}, {1.23456f, "1.23"}, {21.35f, "21.35"}, {59.999f, "60"}, {1281.0f / 60.0f, "21.35"},
        {0.004f, "0"},    {0.0051f, "0.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Rounded(c.seconds, 2), c.shown) << c.seconds;
}

// Rounded writes the rounded value's digits itself: it must read exactly as the shortest form of
// the rounded double, at every number of places, sign and size, up to where it hands over.
TEST(NumberFormat, RoundedReadsAsTheShortestFormOfTheRoundedValue) {
    std::vector<double> values;
    for (int frame = 0; frame < 20000; ++frame) values.push_back(frame / 60.0);    // a timer
    for (int step = -3000; step <= 3000; ++step) values.push_back(step * 0.0005);  // halves at every place
    for (double v = 1e-9; v < 1e18; v *= 3.7) values.insert(values.end(), {v, -v, v + 0.125, 1.0 / v});
    // From 2 to the power 52 upward a double has no fraction left; the division by 100 puts a
    // value on that edge when it is scaled for two places.
    values.insert(values.end(), {0x1p52 / 100.0, 0x1p52 / 100.0 - 1.0, 0x1p52, 0x1p53, -0.0, 1e300,
                                 std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()});
    for (const int decimals : {0, 1, 2, 3, 5, 9, 10, -1}) {
        for (const double v : values) {
            // Comparing texts lets NaN take part, since as a number it never equals itself.
            ASSERT_EQ(NumberFormat::Rounded(v, decimals),
                      NumberFormat::Shortest(NumberFormat::RoundHalfToEven(v, decimals)))
                << v << " at " << decimals << " places";
        }
    }
    EXPECT_EQ(NumberFormat::Rounded(-1.204, 2), "-1.2");
    EXPECT_EQ(NumberFormat::Rounded(-0.004, 2), "0");
    EXPECT_EQ(NumberFormat::Rounded(10.05, 3), "10.05");
    EXPECT_EQ(NumberFormat::Rounded(7.0001, 3), "7");
}

TEST(NumberFormat, ShortestFormNeverUsesAnExponent) {
    EXPECT_EQ(NumberFormat::Shortest(3.5), "3.5");
    EXPECT_EQ(NumberFormat::Shortest(1e7), "10000000");
    EXPECT_EQ(NumberFormat::Shortest(0.0001), "0.0001");
    EXPECT_EQ(NumberFormat::Shortest(-0.0), "0");
    // The largest double is about 1.8e308, which is 309 digits written out.
    EXPECT_EQ(NumberFormat::Shortest(std::numeric_limits<double>::max()).size(), 309u);
}

// 1234567 fits the seven digits and stays plain, while 12345678 needs eight and so is rounded and
// gets an exponent. At the small end the change comes between 0.0001 and 0.00001.
TEST(NumberFormat, PointsInGeneralFormWithSevenSignificantDigits) {
    const struct {
        float points;
        const char* shown;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {660.0f, "660"},
        {538.5f, "538.5"},
        {1000.0f, "1000"},
        {943.33331f, "943.3333"},
        {12345.678f, "12345.68"},
        {0.1f, "0.1"},
        {40000.0f, "40000"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::General(c.points), c.shown) << c.points;
}

}  // namespace
}  // namespace rb
