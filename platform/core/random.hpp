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
    // Uniform over [a, b]; both ends can be drawn.
    float Range(float a, float b);
    // Uniform over [a, b); returns a when b <= a.
    int Range(int a, int b);

private:
    std::mt19937 engine;
};

}  // namespace rb
