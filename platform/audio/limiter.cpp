/*
 * Doubles a stereo mix in place and holds its peaks under a ceiling. The envelope lives on between
 * calls, so a gain reduction carries over from one block to the next.
 */
#include "platform/audio/limiter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"

namespace rb {

void Limiter::Process(std::int16_t* samples, std::size_t frames) {
    constexpr float kMakeUp = 1.0f / kHeadroom;
    constexpr float kFullScale = 32767.0f;
    static const float release = std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(AudioClip::kSampleRate)));
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t* frame = samples + 2 * f;
        // Both channels share one gain, so the stereo image stays where it was.
        const float peak = std::max(std::abs(static_cast<float>(frame[0])), std::abs(static_cast<float>(frame[1]))) *
                           kMakeUp / kFullScale;
        envelope = std::max(peak, envelope * release);
        // A pair peaking at 16384 gives an envelope of about 1.0, so the gain is 1.88 instead of 2
        // and the peak leaves at 30801, 0.94 of full scale.
        const float gain = envelope > kCeiling ? kMakeUp * kCeiling / envelope : kMakeUp;
        for (int c = 0; c < 2; ++c) {
            const float out = std::clamp(static_cast<float>(frame[c]) * gain, -kFullScale, kFullScale);
            frame[c] = static_cast<std::int16_t>(std::lround(out));
        }
    }
}

}  // namespace rb
