/*
 * Polls the rocket on each update and turns its two firing flags into two looping voices. Follow
 * starts or releases one voice, while Silence cuts both without a fade.
 */
#include "presentation/engine_sound.hpp"

#include "flight/rocket.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/game_object.hpp"
#include "presentation/game_sounds.hpp"

namespace rb {

void EngineSound::OnStart() { rocket = Object().GetComponent<Rocket>(); }

void EngineSound::OnUpdate() {
    const Rocket* r = rocket.Get();
    // A paused game burns nothing.
    const bool running = r != nullptr && Time::TimeScale() > 0.0f;
    // A null rocket makes `running` false, and && then skips the call through r.
    Follow(running && r->MainEngineFiring(), mainVoice, GameSounds::kMainEngine, data.mainVolume);
    Follow(running && r->SideThrusterFiring(), sideVoice, GameSounds::kSideThruster, data.sideVolume);
}

void EngineSound::Follow(bool firing, int& voice, const char* clip, float volume) const {
    if (firing) {
        // Started again after the audio pause, or after a fade.
        if (!Audio::IsPlaying(voice)) voice = Audio::PlayEffect(Audio::Clip(clip), volume, true);
        return;
    }
    Audio::FadeOut(voice, data.fadeSeconds);
    // The fading voice is let go here, so firing again during the fade starts a new loop.
    voice = 0;
}

void EngineSound::OnActiveChanged(bool active) {
    if (!active) Silence();
}

void EngineSound::Silence() {
    Audio::Stop(mainVoice);
    Audio::Stop(sideVoice);
    mainVoice = sideVoice = 0;
}

}  // namespace rb
