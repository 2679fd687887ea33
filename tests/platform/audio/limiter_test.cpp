#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/limiter.hpp"

namespace rb {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRate = AudioClip::kSampleRate;

// A stereo mix of `seconds`, each frame given at its full level (1 = full scale), as the device
// hands it to the limiter: at the headroom, in 16 bits.
std::vector<std::int16_t> MixedWithHeadroom(float seconds, float (*level)(float t)) {
    std::vector<std::int16_t> out;
    for (int f = 0; f < static_cast<int>(seconds * kRate); ++f) {
        const float v = std::clamp(level(static_cast<float>(f) / kRate) * Limiter::kHeadroom, -1.0f, 1.0f);
        const auto sample = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        out.push_back(sample);
        out.push_back(static_cast<std::int16_t>(-sample));
    }
    return out;
}

// The calm music as it plays: a chord peaking at 0.31 of full scale.
float Music(float t) { return 0.16f * std::sin(2 * kPi * 220 * t) + 0.15f * std::sin(2 * kPi * 330 * t); }

// The loudest moment of a crash: the main engine's roar, a thruster's hiss and the explosion's
// bang over the music, which together reach 2.2 times full scale.
float Crash(float t) {
    const float engine = 0.45f * (std::sin(2 * kPi * 70 * t) > 0 ? 1.0f : -1.0f);
    const float thruster = 0.3f * std::sin(2 * kPi * 1234 * t) * std::sin(2 * kPi * 97 * t);
    const float bang = t > 0.5f ? 1.1f * std::exp(-(t - 0.5f) * 3.0f) * std::sin(2 * kPi * 55 * t) : 0.0f;
    return Music(t) + engine + thruster + bang;
}

float Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return static_cast<float>(peak) / 32767.0f;
}

TEST(Limiter, TheLoudestCrashStaysBelowFullScale) {
    std::vector<std::int16_t> mix = MixedWithHeadroom(2.0f, Crash);
    Limiter limiter;
    // In the blocks the sound card asks for.
    for (std::size_t at = 0; at < mix.size(); at += 2048) {
        limiter.Process(mix.data() + at, std::min<std::size_t>(1024, (mix.size() - at) / 2));
    }
    EXPECT_LE(Peak(mix), Limiter::kCeiling + 1.0f / 32767.0f);
    EXPECT_GT(Peak(mix), 0.8f) << "limited, not silenced";
}

TEST(Limiter, TheMusicAloneLeavesAtTheLevelItHadWithoutHeadroom) {
    std::vector<std::int16_t> mix = MixedWithHeadroom(1.0f, Music);
    Limiter limiter;
    limiter.Process(mix.data(), mix.size() / 2);
    for (std::size_t f = 0; f < mix.size() / 2; f += 37) {
        const float before = std::lround(Music(static_cast<float>(f) / kRate) * 32767.0f);
        EXPECT_NEAR(mix[2 * f], before, 2.0f) << f;
    }
}

TEST(Limiter, AfterTheBangTheMusicComesBackToItsLevel) {
    std::vector<std::int16_t> mix = MixedWithHeadroom(1.0f, Crash);
    const std::vector<std::int16_t> music = MixedWithHeadroom(2.0f, Music);
    mix.insert(mix.end(), music.begin(), music.end());
    Limiter limiter;
    limiter.Process(mix.data(), mix.size() / 2);
    // Two seconds of music after the crash: its last second is as loud as the music alone.
    EXPECT_NEAR(Peak(mix, mix.size() - 2 * kRate), Peak(music, music.size() - 2 * kRate) * 2.0f, 0.005f);
}

}  // namespace
}  // namespace rb
