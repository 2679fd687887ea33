#pragma once

namespace rb {

class AudioClip;

// How a voice plays. A streamed voice (music) follows its pitch; an effect voice plays at the
// clip's own speed.
struct VoiceSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed and frequency factor; streamed voices only
    bool loop = false;
    bool streamed = false;
};

// The share of its volume a streamed voice (the music) keeps while the music is ducked.
constexpr float kDuckedMusicGain = 0.25f;

// Where voices sound: the sound card, or a device without output that keeps the same state.
// Voice ids are > 0 and never reused within a device's life; 0 is "no voice". Every call runs on
// the main loop; a device that plays on another thread hands values over without blocking it.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts `clip` from its beginning; 0 when it cannot sound (no free voice, or an effect while
    // the audio pause is on: effects started then stay silent instead of sounding later).
    virtual int Start(const AudioClip& clip, const VoiceSettings& settings) = 0;
    // Gets `clip` ready to start as an effect without reading anything then, so that its first
    // start holds up no frame.
    virtual void Prepare(const AudioClip& /*clip*/) {}
    virtual void Stop(int voice) = 0;
    // Lowers the voice's volume to 0 over `seconds`, then stops it.
    virtual void FadeOut(int voice, float seconds) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    // True from Start until the clip has ended (never for a loop) or the voice was stopped; the
    // audio pause keeps a voice playing.
    virtual bool IsPlaying(int voice) const = 0;
    // Seconds into the clip at pitch 1.
    virtual double Position(int voice) const = 0;
    // The global audio pause: streamed voices hold still and are silent; effects stop.
    virtual void SetPaused(bool paused) = 0;
    // Ducked, streamed voices sound at kDuckedMusicGain of their volume; effects are not touched.
    virtual void SetDucked(bool ducked) = 0;
    // Once a frame, with the frame's real time in seconds.
    virtual void Update(float unscaledSeconds) = 0;
};

}  // namespace rb
