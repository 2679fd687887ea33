/*
 * Resamples a stereo clip into a float mix by two paths that share one position, pitch and gain.
 * Frames well inside the clip are gathered in runs and interpolated together; a frame near either
 * end goes alone through At, which wraps or gives silence. Each pass checks for the clip's end
 * first, then takes one path, and both step the state through the same lambda.
 */
#include "platform/audio/pitch_resampler.hpp"

#include <cmath>

namespace rb {

namespace {

// The factor from 16-bit samples to floats: folded into the gain, it turns -32768 into -1.
constexpr float kFullScale = 1.0f / 32768.0f;

// Catmull-Rom through four samples, t in [0, 1) between b and c.
inline float Hermite(float a, float b, float c, float d, float t) {
    // The polynomial gives b at t = 0 and reaches c at t = 1, so neighbouring spans join without a
    // jump.
    const float c1 = 0.5f * (c - a);
    const float c2 = a - 2.5f * b + 2.0f * c - 0.5f * d;
    const float c3 = 0.5f * (d - a) + 1.5f * (b - c);
    return ((c3 * t + c2) * t + c1) * t + b;
}

// A sample beside the clip's ends: wrapped for a loop, silence otherwise.
inline float At(const std::int16_t* source, std::int64_t frames, bool loop, std::int64_t frame, int channel) {
    if (frame < 0 || frame >= frames) {
        if (!loop) return 0.0f;
        // The second remainder brings negative frames into range: of 100 frames, -1 becomes 99 and
        // 101 becomes 1.
        frame = ((frame % frames) + frames) % frames;
    }
    return static_cast<float>(source[frame * 2 + channel]);
}

// Frames interpolated together: their neighbours are gathered first, then the arithmetic of the
// whole run goes in one loop with no branches, which the compiler vectorises.
constexpr std::size_t kRun = 64;

struct Neighbours {
    float a[kRun];
    float b[kRun];
    float c[kRun];
    float d[kRun];
};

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
    Neighbours left;
    Neighbours right;
    float t[kRun];
    float gains[kRun];
    const auto advance = [&] {
        pos += pitch;
        pitch += pitchStep;
        gain += gainStepScaled;
    };
    while (written < count) {
        if (pos >= static_cast<double>(frames)) {
            if (!loop) break;
            // A remainder, not one subtraction, since a fast pitch can pass a short loop several
            // times in a step: 250.5 in 100 frames becomes 50.5.
            pos = std::fmod(pos, static_cast<double>(frames));
        }
        // A run of frames whose four neighbours all lie inside the clip.
        std::size_t n = 0;
        for (; n < kRun && written + n < count; ++n) {
            const auto i = static_cast<std::int64_t>(pos);
            // The run reads frames i - 1 to i + 2, so in a clip of 100 frames i may be 1 to 97. A
            // clip of fewer than four frames takes the single-frame path throughout.
            if (i < 1 || i + 2 >= frames) break;
            const std::int16_t* s = source + (i - 1) * 2;
            left.a[n] = s[0];
            right.a[n] = s[1];
            left.b[n] = s[2];
            right.b[n] = s[3];
            left.c[n] = s[4];
            right.c[n] = s[5];
            left.d[n] = s[6];
            right.d[n] = s[7];
            t[n] = static_cast<float>(pos - static_cast<double>(i));
            gains[n] = gain;
            advance();
        }
        float* o = out + written * 2;
        for (std::size_t k = 0; k < n; ++k) {
            o[k * 2] += Hermite(left.a[k], left.b[k], left.c[k], left.d[k], t[k]) * gains[k];
            o[k * 2 + 1] += Hermite(right.a[k], right.b[k], right.c[k], right.d[k], t[k]) * gains[k];
        }
        written += n;
        // After a run the position may lie past the end, so the check at the top has to come
        // before another frame is read.
        if (n > 0 || written == count) continue;
        // A frame beside the clip's ends.
        const auto i = static_cast<std::int64_t>(pos);
        const float f = static_cast<float>(pos - static_cast<double>(i));
        out[written * 2] += Hermite(At(source, frames, loop, i - 1, 0), At(source, frames, loop, i, 0),
                                    At(source, frames, loop, i + 1, 0), At(source, frames, loop, i + 2, 0), f) *
                            gain;
        out[written * 2 + 1] += Hermite(At(source, frames, loop, i - 1, 1), At(source, frames, loop, i, 1),
                                        At(source, frames, loop, i + 1, 1), At(source, frames, loop, i + 2, 1), f) *
                                gain;
        ++written;
        advance();
    }
    // Kept with its fraction, so the next block carries on between the same two source frames.
    position = pos;
    return written;
}

}  // namespace rb
