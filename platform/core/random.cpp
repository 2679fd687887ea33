#include "platform/core/random.hpp"

namespace rb {

int RandomSource::Range(int a, int b) {
    if (a == b) return a;
    const std::int64_t direction = b > a ? 1 : -1;
    const std::uint64_t span = static_cast<std::uint64_t>((static_cast<std::int64_t>(b) - a) * direction);
    // Rejection keeps every value equally likely when span does not divide 2^32.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = engine();
    while (draw >= limit) draw = engine();
    return static_cast<int>(a + direction * static_cast<std::int64_t>(draw % span));
}

}  // namespace rb
