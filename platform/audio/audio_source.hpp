#pragma once

#include "platform/core/component.hpp"

namespace rb {

class AudioClip;

// A streamed source on its object (the music): a clip, its volume and pitch, playing or not. The
// pitch changes speed and frequency together and can change while the clip plays, without a
// restart. The global audio pause holds the source still and it keeps counting as playing. The
// sound ends with the component.
class AudioSource : public Behaviour<AudioSource> {
public:
    struct Data {
        const AudioClip* clip = nullptr;  // owned by the engine's AudioSystem
        float volume = 1.0f;              // 0..1
        float pitch = 1.0f;               // 1 = as recorded; 0.5 = an octave lower, half speed
        bool loop = false;                // false: playing ends with the clip
    } data;

    const AudioClip* Clip() const { return data.clip; }
    // Takes effect at the next Play.
    void SetClip(const AudioClip* clip) { data.clip = clip; }
    // Starts the clip from the beginning (nothing without a clip).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip, at pitch 1.
    double Time() const;
    float Pitch() const { return data.pitch; }
    void SetPitch(float pitch);
    float Volume() const { return data.volume; }
    void SetVolume(float volume);

protected:
    void OnDestroy() override { Stop(); }

private:
    int voice = 0;
};

}  // namespace rb
