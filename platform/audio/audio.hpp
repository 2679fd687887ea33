#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/core/engine.hpp"

namespace rb {

// The sound of the running engine: the clips by resource path, the device they play on (a
// HeadlessAudio until the window installs the sound card) and the global audio pause.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // Registers the WAV file of a clip; its header is read when the clip is first asked for. A
    // clip lives as long as the engine: a path whose clip was already made keeps it, since sources
    // and voices may still read it.
    void AddClip(const std::string& path, const std::filesystem::path& file);
    void AddClip(std::unique_ptr<AudioClip> clip);
    // The clip, or nullptr with one error line per path when it is not registered or unreadable.
    const AudioClip* Clip(const std::string& path);

    // The clips at `paths` are effects: GetEffectsReady readies them on the device, so that no
    // effect is read from its file when it first sounds (a landing's win, a crash).
    void PrepareEffects(std::vector<std::string> paths) { effects = std::move(paths); }
    // Plays on `device` from now on; nullptr goes back to a device without output. Voices of the
    // old device are gone.
    void UseDevice(std::unique_ptr<AudioDevice> device);
    // Gets every effect ready on the device in use; the window asks for it once its first picture
    // is shown, which does not wait for the effects' files.
    void GetEffectsReady();
    AudioDevice& Device() { return *device; }

    bool Paused() const { return paused; }
    void SetPaused(bool on);
    // The music is ducked while the game is held (Time::HoldGame): what covers the game speaks over it.
    bool Ducked() const { return ducked; }

    void Animate(float dt, float unscaledDt) override;

private:
    std::map<std::string, std::filesystem::path> files;
    std::map<std::string, std::unique_ptr<AudioClip>> clips;  // nullptr: asked for and unreadable
    std::vector<std::string> effects;
    // Declared after the clips: a device's voices end before the clips they read.
    std::unique_ptr<AudioDevice> device;
    bool paused = false;
    bool ducked = false;
};

// Shorthands for the running engine's sound.
class Audio {
public:
    static const AudioClip* Clip(const std::string& path);
    // The global audio pause: everything holds still and is silent; streamed sources still count
    // as playing.
    static bool Paused();
    static void SetPaused(bool on);

    // Sound effects: one-shots and loops at the clip's own speed. Play returns the voice (0 when
    // nothing sounds: no clip, or the audio pause is on).
    static int PlayEffect(const AudioClip* clip, float volume, bool loop = false);
    static void FadeOut(int voice, float seconds);
    static void Stop(int voice);
    static bool IsPlaying(int voice);

    static AudioDevice& Device();
};

}  // namespace rb
