#pragma once

#include <string>
#include <unordered_map>

#include "platform/audio/audio_device.hpp"

namespace rb {

class AudioClip;

// A device without output for tests and headless runs: voices advance with the frame time (times
// the pitch for streamed voices) and end where their clip ends, exactly as they would on a sound
// card, so the game behaves the same.
class HeadlessAudio : public AudioDevice {
public:
    int Start(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(int voice) override { voices.erase(voice); }
    void FadeOut(int voice, float seconds) override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;
    bool IsPlaying(int voice) const override { return voices.contains(voice); }
    double Position(int voice) const override;
    void SetPaused(bool on) override;
    void SetDucked(bool on) override { ducked = on; }
    void Update(float unscaledSeconds) override;

    // The voice's volume now (fades and the duck included), 0 for no voice.
    float Volume(int voice) const;
    int VoiceCount() const { return static_cast<int>(voices.size()); }
    // The voice started last, 0 before any.
    int LastVoice() const { return lastId; }
    // How many times the clip of this resource path has started sounding in this run.
    int Starts(const std::string& path) const {
        const auto it = starts.find(path);
        return it == starts.end() ? 0 : it->second;
    }

private:
    struct Voice {
        double length = 0.0;    // seconds of the clip
        double position = 0.0;  // seconds into the clip
        VoiceSettings settings;
        float fadeLeft = -1.0f;  // seconds of fade-out left; < 0: not fading
        float fadeTotal = 0.0f;
    };

    std::unordered_map<int, Voice> voices;
    std::unordered_map<std::string, int> starts;  // one entry per clip, however long the run
    int lastId = 0;
    bool paused = false;
    bool ducked = false;
};

}  // namespace rb
