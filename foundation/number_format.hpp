#pragma once

#include <string>

namespace rb {

// How numbers reach the screen. Every label that shows a number goes through these, so a time, a
// fuel figure and a points total follow the same rounding and the same notation everywhere.
class NumberFormat {
public:
    // The nearest whole number; a value exactly halfway goes to the even neighbour (12.5 -> 12,
    // 13.5 -> 14, -0.5 -> 0). Never answers -0.
    static double RoundHalfToEven(double value);
    // The same at `decimals` places after the point (2.125 -> 2.12 at 2 places). The value is
    // scaled in double precision, so a float argument rounds as the decimal it reads as.
    static double RoundHalfToEven(double value, int decimals);
    // Fixed notation with the fewest digits that read back as the same double: 3.5, 3, 21.35.
    static std::string Shortest(double value);
    // General notation with at most 7 significant digits and no trailing zeros, as a 32-bit float
    // is written by default: 538.5, 0, 943.3333, 12345.68; exponent form from 10^7 on.
    static std::string General(float value);
    // `value` rounded to a whole number (halves to even) and written without decimals.
    static std::string Whole(double value);
    // `value` rounded to `decimals` places (halves to even) and written in its shortest form.
    static std::string Rounded(double value, int decimals);
    // A place on a leaderboard: "#3".
    static std::string Rank(int rank);
};

}  // namespace rb
