#pragma once

#include <cstddef>
#include <cstdint>

namespace rb {

// Plays a stereo clip at a changing speed: reads 16-bit interleaved frames at a fractional
// position, interpolates between four neighbours (cubic Hermite) and adds the result, scaled, to a
// float mix. Pitch and gain move in a straight line from their values at the block's start to
// those at its end, so a change never steps (a step clicks). It allocates nothing, so the audio
// thread can call it.
struct PitchResampler {
    struct Block {
        float pitchFrom = 1.0f;  // source frames per output frame at the first output frame
        float pitchTo = 1.0f;    // ... and at the last
        float gainFrom = 1.0f;
        float gainTo = 1.0f;
    };

    // Adds up to `count` frames to `out` (interleaved stereo floats, full scale 1) from `source`
    // (`frames` frames) starting at `position`, which it advances. A loop wraps around; otherwise
    // it stops at the clip's end and returns how many frames it wrote.
    static std::size_t Mix(const std::int16_t* source, std::int64_t frames, bool loop, double& position,
                           const Block& block, float* out, std::size_t count);
};

}  // namespace rb
