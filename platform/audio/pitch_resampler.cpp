#include "platform/audio/pitch_resampler.hpp"

#include <cmath>

namespace rb {

namespace {

constexpr float kFullScale = 1.0f / 32768.0f;

// Catmull-Rom through four samples, t in [0, 1) between b and c.
inline float Hermite(float a, float b, float c, float d, float t) {
    const float c1 = 0.5f * (c - a);
    const float c2 = a - 2.5f * b + 2.0f * c - 0.5f * d;
    const float c3 = 0.5f * (d - a) + 1.5f * (b - c);
    return ((c3 * t + c2) * t + c1) * t + b;
}

// A sample beside the clip's ends: wrapped for a loop, silence otherwise.
inline float At(const std::int16_t* source, std::int64_t frames, bool loop, std::int64_t frame, int channel) {
    if (frame < 0 || frame >= frames) {
        if (!loop) return 0.0f;
        frame = ((frame % frames) + frames) % frames;
    }
    return static_cast<float>(source[frame * 2 + channel]);
}

}  // namespace

std::size_t PitchResampler::Mix(const std::int16_t* source, std::int64_t frames, bool loop, double& position,
                                const Block& block, float* out, std::size_t count) {
    if (frames <= 0 || count == 0) return 0;
    const float pitchStep = (block.pitchTo - block.pitchFrom) / static_cast<float>(count);
    const float gainStep = (block.gainTo - block.gainFrom) / static_cast<float>(count);
    float pitch = block.pitchFrom;
    float gain = block.gainFrom * kFullScale;
    const float gainStepScaled = gainStep * kFullScale;
    double pos = position;
    std::size_t written = 0;
    for (; written < count; ++written) {
        if (pos >= static_cast<double>(frames)) {
            if (!loop) break;
            pos = std::fmod(pos, static_cast<double>(frames));
        }
        const auto i = static_cast<std::int64_t>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(i));
        float left = 0.0f;
        float right = 0.0f;
        if (i >= 1 && i + 2 < frames) {
            const std::int16_t* s = source + (i - 1) * 2;
            left = Hermite(s[0], s[2], s[4], s[6], t);
            right = Hermite(s[1], s[3], s[5], s[7], t);
        } else {
            left = Hermite(At(source, frames, loop, i - 1, 0), At(source, frames, loop, i, 0),
                           At(source, frames, loop, i + 1, 0), At(source, frames, loop, i + 2, 0), t);
            right = Hermite(At(source, frames, loop, i - 1, 1), At(source, frames, loop, i, 1),
                            At(source, frames, loop, i + 1, 1), At(source, frames, loop, i + 2, 1), t);
        }
        out[written * 2] += left * gain;
        out[written * 2 + 1] += right * gain;
        pos += pitch;
        pitch += pitchStep;
        gain += gainStepScaled;
    }
    position = pos;
    return written;
}

}  // namespace rb
