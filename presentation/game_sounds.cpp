#include "presentation/game_sounds.hpp"

#include <algorithm>

#include "platform/audio/audio.hpp"
#include "platform/core/per_run.hpp"

namespace rb {

namespace {

// The shortest real time between two sounds of one kind, seconds.
constexpr double kTouchdownGap = 0.08;
constexpr double kHitGap = 0.12;
// Contact speeds, world units per second: below the first nothing sounds, from the second on
// the sound is at its loudest.
constexpr float kTouchdownQuiet = 0.3f;
constexpr float kTouchdownLoud = 5.0f;
constexpr float kHitQuiet = 1.0f;
constexpr float kHitLoud = 8.0f;

PerRun<double> lastTouchdown{-1.0};
PerRun<double> lastHit{-1.0};

// True when the last sound of the kind is at least `gap` ago; then this one counts as the last.
bool Due(PerRun<double>& last, double gap) {
    const double now = Time::UnscaledTime();
    if (last.Get() >= 0.0 && now - last.Get() < gap) return false;
    last = now;
    return true;
}

float Loudness(float speed, float quiet, float loud) {
    return std::clamp((speed - quiet) / (loud - quiet), 0.0f, 1.0f);
}

}  // namespace

void GameSounds::Touchdown(float speed) {
    if (speed < kTouchdownQuiet || !Due(lastTouchdown, kTouchdownGap)) return;
    Audio::PlayEffect(Audio::Clip(kTouchdown), 0.25f + 0.75f * Loudness(speed, kTouchdownQuiet, kTouchdownLoud));
}

void GameSounds::CountDown() { Audio::PlayEffect(Audio::Clip(kTick), 0.7f); }

void GameSounds::Win() { Audio::PlayEffect(Audio::Clip(kWin), 0.8f); }

void GameSounds::Explosion() { Audio::PlayEffect(Audio::Clip(kExplosion), 1.0f); }

void GameSounds::MeteoriteHit(float speed) {
    if (speed < kHitQuiet || !Due(lastHit, kHitGap)) return;
    Audio::PlayEffect(Audio::Clip(kMeteoriteHit), 0.3f + 0.7f * Loudness(speed, kHitQuiet, kHitLoud));
}

}  // namespace rb
