#include "presentation/sound_controller.hpp"

#include "foundation/constants.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace rb {

namespace {

constexpr const char* kSlower = "Slower";
// Redraws of a track equal to the last one; after them the last draw stands.
constexpr int kRedraws = 100;

}  // namespace

Ref<SoundController> SoundController::Instance;

void SoundController::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
    Engine::Current().DontDestroyOnLoad(Object());
}

void SoundController::OnStart() {
    audioSource = Object().GetComponent<AudioSource>();
    // A key never written holds its first-run value, sound on (a level opened straight from the
    // command line comes before any first run).
    if (PlayerPrefs::GetInt(Constants::PlayerPref_sound, 1) == 0) Audio::SetPaused(true);
    PlayMusic();
}

void SoundController::OnUpdate() {
    if (audioSource && !audioSource->IsPlaying()) PlayMusic();
}

void SoundController::PlayMusic() {
    if (!audioSource) return;
    const int count = static_cast<int>(data.music.size());
    if (count == 0) {
        if (!reportedNoMusic) Log::Error("the sound controller has no music to play");
        reportedNoMusic = true;
        return;
    }
    int index = CosmeticRandom::Range(0, count);
    for (int redraw = 0; redraw < kRedraws && index == currentAudioIndex; ++redraw) {
        index = CosmeticRandom::Range(0, count);
    }
    currentAudioIndex = index;
    audioSource->SetClip(data.music[static_cast<std::size_t>(index)]);
    audioSource->Play();
}

void SoundController::SlowDown() {
    InvokeRepeating(kSlower, 0.0f, kStepSeconds, [this] { Slower(); });
}

void SoundController::Slower() {
    if (!audioSource) return;
    if (audioSource->Pitch() > Constants::minPitch) {
        audioSource->SetPitch(audioSource->Pitch() - kPitchStep);
    } else {
        CancelInvoke();
    }
}

void SoundController::ResetPitch() {
    CancelInvoke();
    if (audioSource) audioSource->SetPitch(1.0f);
}

void SoundController::ChangeMusicState() { Audio::SetPaused(!Audio::Paused()); }

}  // namespace rb
