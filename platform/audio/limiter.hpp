#pragma once

#include <cstddef>
#include <cstdint>

namespace rb {

// The last step of the mix: the sounds are mixed with headroom (at kHeadroom of their level, so
// that their sum stays inside the 16-bit range), then brought back up by 1 / kHeadroom. Where the
// sum would pass kCeiling the gain comes down at once, on the sample that would pass it, and
// rises back over kReleaseSeconds; a mix that stays below the ceiling (the music alone) leaves at
// the level it came in. Runs on the audio thread: no allocation, no locks.
class Limiter {
public:
    static constexpr float kHeadroom = 0.5f;         // what every sound is mixed at
    static constexpr float kCeiling = 0.94f;         // of full scale, about -0.5 dB
    static constexpr float kReleaseSeconds = 0.25f;  // the gain's way back up, to 1/e

    // Brings `frames` stereo frames at AudioClip::kSampleRate, mixed at kHeadroom, back to their
    // level in place.
    void Process(std::int16_t* samples, std::size_t frames);

private:
    float envelope = 0.0f;  // the peak of the recent mix at its full level, full scale 1
};

}  // namespace rb
