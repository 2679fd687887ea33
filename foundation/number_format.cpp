#include "foundation/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace rb {

namespace {

// The powers of ten a value is scaled by, exactly (as std::pow gives them).
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kTabled = static_cast<int>(std::size(kPowersOfTen));

double PowerOfTen(int decimals) {
    return decimals >= 0 && decimals < kTabled ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
}

}  // namespace

double NumberFormat::RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    double result = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) result = below + 1.0;
    // Adding +0 turns -0 (from -0.5 or -0.2) into 0, which is how it must read.
    return result + 0.0;
}

double NumberFormat::RoundHalfToEven(double value, int decimals) {
    const double scale = PowerOfTen(decimals);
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

std::string NumberFormat::Rounded(double value, int decimals) {
    // A timer shows one every frame. Below 2^52 units of the last place, the double nearest a
    // rounded value's decimal reads back only from that decimal, so its shortest form is the
    // decimal itself: written from the whole number of units, less its trailing zeros.
    if (decimals >= 0 && decimals < kTabled) {
        const double units = RoundHalfToEven(value * kPowersOfTen[decimals]);
        if (std::fabs(units) < 0x1p52) {
            const auto count = static_cast<std::int64_t>(units);
            const std::uint64_t magnitude = static_cast<std::uint64_t>(count < 0 ? -count : count);
            const auto scale = static_cast<std::uint64_t>(kPowersOfTen[decimals]);
            char buffer[48];
            char* end = buffer;
            if (count < 0) *end++ = '-';
            end = std::to_chars(end, buffer + sizeof buffer, magnitude / scale).ptr;
            std::uint64_t fraction = magnitude % scale;
            if (fraction != 0) {
                int digits = decimals;
                while (fraction % 10 == 0) {
                    fraction /= 10;
                    --digits;
                }
                *end++ = '.';
                char* const first = end;
                end += digits;
                for (char* at = end; at != first; fraction /= 10) *--at = static_cast<char>('0' + fraction % 10);
            }
            return std::string(buffer, end);
        }
    }
    return Shortest(RoundHalfToEven(value, decimals));
}

}  // namespace rb
