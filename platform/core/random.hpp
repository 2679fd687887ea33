#pragma once

#include <cstdint>
#include <random>

namespace rb {

// A small generator for the looks' stream (xoshiro128**): four words of state, shifts, rotations
// and two multiplications a draw, several times cheaper than the Mersenne twister, which keeps the
// gameplay stream (and so every replay) as it was.
class QuickBits {
public:
    using result_type = std::uint32_t;
    explicit QuickBits(std::uint32_t seed) { this->seed(seed); }
    void seed(std::uint32_t seed);
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT32_MAX; }
    result_type operator()() {
        const std::uint32_t result = Turn(state[1] * 5u, 7) * 9u;
        const std::uint32_t shifted = state[1] << 9;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= shifted;
        state[3] = Turn(state[3], 11);
        return result;
    }

private:
    static std::uint32_t Turn(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t state[4];
};

// A source of random numbers over a generator of 32-bit draws. The mapping from raw draws to
// ranges is our own, so a seed gives the same sequence with every standard library.
template <class Bits>
class BasicRandomSource {
public:
    explicit BasicRandomSource(std::uint32_t seed = 5489u) : engine(seed) {}

    void Seed(std::uint32_t seed) { engine.seed(seed); }
    // Uniform over [a, b]; both ends can be drawn. Inline: particles draw four at each emission.
    float Range(float a, float b) {
        const double unit = static_cast<double>(engine()) / static_cast<double>(Bits::max());
        return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
    }
    // A whole number from a (included) towards b (excluded), in either order: Range(-5, -10) gives
    // -5 .. -9. Returns a when a == b.
    int Range(int a, int b);

private:
    static_assert(Bits::min() == 0 && Bits::max() == UINT32_MAX, "the ranges are made from 32-bit draws");
    Bits engine;
};

// The gameplay stream: what decides a flight.
using RandomSource = BasicRandomSource<std::mt19937>;
// The looks' stream: particles, the choice among sounds.
using LooksRandomSource = BasicRandomSource<QuickBits>;

extern template class BasicRandomSource<std::mt19937>;
extern template class BasicRandomSource<QuickBits>;

}  // namespace rb
