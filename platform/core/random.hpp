#pragma once

#include <cstdint>
#include <random>

namespace rb {

// The one source of random numbers. The mapping from raw draws to ranges is our own, so a seed
// gives the same sequence with every standard library.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 5489u) : engine(seed) {}

    void Seed(std::uint32_t seed) { engine.seed(seed); }
    // Uniform over [a, b]; both ends can be drawn. Inline: particles draw four at each emission.
    float Range(float a, float b) {
        const double unit = static_cast<double>(engine()) / static_cast<double>(std::mt19937::max());
        return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
    }
    // A whole number from a (included) towards b (excluded), in either order: Range(-5, -10) gives
    // -5 .. -9. Returns a when a == b.
    int Range(int a, int b);

private:
    std::mt19937 engine;
};

}  // namespace rb
