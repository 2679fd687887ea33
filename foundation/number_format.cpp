#include "foundation/number_format.hpp"

#include <charconv>
#include <cmath>

namespace rb {

double NumberFormat::RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    double result = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) result = below + 1.0;
    // Adding +0 turns -0 (from -0.5 or -0.2) into 0, which is how it must read.
    return result + 0.0;
}

double NumberFormat::RoundHalfToEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return RoundHalfToEven(value * scale) / scale;
}

std::string NumberFormat::Shortest(double value) {
    // Large enough for any double in fixed notation (up to 309 integer digits and 17 fraction digits).
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0, std::chars_format::fixed).ptr;
    return std::string(buffer, end);
}

std::string NumberFormat::General(float value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value) + 0.0, std::chars_format::general, 7)
            .ptr;
    return std::string(buffer, end);
}

std::string NumberFormat::Whole(double value) { return Shortest(RoundHalfToEven(value)); }

std::string NumberFormat::Rank(int rank) {
    std::string text = "#";
    text += std::to_string(rank);
    return text;
}

std::string NumberFormat::Rounded(double value, int decimals) { return Shortest(RoundHalfToEven(value, decimals)); }

}  // namespace rb
