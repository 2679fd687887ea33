#pragma once

#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace rb {

class AudioClip;

// Plays the background music on its object's AudioSource: a randomly chosen track after another,
// never the same one twice in a row, silent from the start when "Sound" is 0, and after a crash
// the pitch sags step by step down to a floor until it is reset. Its object survives scene loads,
// so the music goes on through scene changes; a later copy removes itself.
class SoundController : public Behaviour<SoundController> {
public:
    static Ref<SoundController> Instance;

    // The pitch lost per step of the sag, and the game time between steps, seconds.
    static constexpr float kPitchStep = 0.05f;
    static constexpr float kStepSeconds = 0.1f;

    struct Data {
        std::vector<const AudioClip*> music;  // the tracks; at least one
    } data;

    // Plays a randomly chosen track from the start.
    void PlayMusic();
    // Starts lowering the pitch, one step at once and then every kStepSeconds of game time.
    void SlowDown();
    // One step of the sag: lower the pitch while it is above the floor, else stop the steps.
    void Slower();
    // Stops a running sag and sets the pitch back to 1.
    void ResetPitch();
    // Switches the global audio pause; the preference "Sound" is the caller's.
    void ChangeMusicState();

    int CurrentAudioIndex() const { return currentAudioIndex; }
    AudioSource* Source() const { return audioSource.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<AudioSource> audioSource;
    int currentAudioIndex = 0;
    bool reportedNoMusic = false;
};

}  // namespace rb
