#include "platform/core/random.hpp"

namespace rb {

void QuickBits::seed(std::uint32_t seed) {
    // Each word from a step of a 64-bit mix of the seed, so that nearby seeds start far apart
    // and the state is never all zero.
    std::uint64_t mixed = seed;
    for (int i = 0; i < 4; i += 2) {
        mixed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = mixed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        state[i] = static_cast<std::uint32_t>(z);
        state[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

template <class Bits>
int BasicRandomSource<Bits>::Range(int a, int b) {
    if (a == b) return a;
    const std::int64_t direction = b > a ? 1 : -1;
    const std::uint64_t span = static_cast<std::uint64_t>((static_cast<std::int64_t>(b) - a) * direction);
    // Rejection keeps every value equally likely when span does not divide 2^32.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = engine();
    while (draw >= limit) draw = engine();
    return static_cast<int>(a + direction * static_cast<std::int64_t>(draw % span));
}

template class BasicRandomSource<std::mt19937>;
template class BasicRandomSource<QuickBits>;

}  // namespace rb
