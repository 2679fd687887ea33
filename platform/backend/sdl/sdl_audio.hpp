#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/audio/limiter.hpp"

struct Mix_Chunk;

namespace rb {

// Where a Linux machine's sound output would show itself.
struct SoundPlaces {
    std::string driver;        // SDL_AUDIODRIVER: a driver the player names is always tried
    bool soundServer = false;  // PULSE_SERVER is set
    std::filesystem::path devices = "/dev";
    std::filesystem::path runtimeDir;  // XDG_RUNTIME_DIR, where the sound servers keep their sockets
    // The places of this process's environment.
    static SoundPlaces OfThisMachine();
};

// False when nothing could play sound: no ALSA playback device, no OSS device and no sound
// server's socket, and no driver named. SDL would try each of its drivers in turn before it
// gives up, which holds up the start by a tenth of a second.
bool SoundOutputMayExist(const SoundPlaces& places);

// The sound card through SDL_mixer. Streamed voices (the music) are mixed by our own resampler in
// SDL_mixer's music hook, so their pitch can change while they play; effects play on SDL_mixer's
// channels. The audio thread reads only atomics and buffers made before it starts, and allocates
// nothing.
class SdlAudio : public AudioDevice {
public:
    // Opens the default device at 44100 stereo frames per second, 16-bit; nullptr with `error`
    // when there is none (without asking SDL when SoundOutputMayExist says there is none).
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    // Starts loading SDL_mixer on a thread of its own, for Open to find it loaded; Open loads it
    // itself when this was not called.
    static void LoadLibraryAhead();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int Start(const AudioClip& clip, const VoiceSettings& settings) override;
    void Prepare(const AudioClip& clip) override { ChunkOf(clip); }
    void Stop(int voice) override;
    void FadeOut(int voice, float seconds) override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;
    bool IsPlaying(int voice) const override;
    double Position(int voice) const override;
    void SetPaused(bool paused) override;
    void SetDucked(bool ducked) override;
    // Lets the memory of music played already go.
    void Update(float) override;

private:
    // A streamed voice. The main loop writes the plain fields only while the audio thread leaves
    // the slot alone (free or ended) and hands it over by storing kPlaying.
    struct Stream {
        enum State : int { kFree, kPlaying, kStopping, kEnded };
        std::atomic<int> state{kFree};
        std::atomic<float> pitch{1.0f};
        std::atomic<float> volume{1.0f};
        std::atomic<double> seconds{0.0};  // position for the main loop
        const std::int16_t* samples = nullptr;
        std::int64_t frames = 0;
        bool loop = false;
        // The audio thread's own.
        double position = 0.0;
        float lastPitch = 1.0f;
        float lastGain = 0.0f;
        // The main loop's.
        int id = 0;
        const AudioClip* clip = nullptr;
    };
    static constexpr std::size_t kStreams = 4;
    static constexpr int kChannels = 16;

    SdlAudio();
    static void MixStreams(void* self, std::uint8_t* stream, int bytes);
    // SDL_mixer's last step: the whole mix through the limiter.
    static void Limit(void* self, std::uint8_t* stream, int bytes);
    void MixStreams(std::int16_t* out, std::size_t frames);
    Stream* FindStream(int voice) const;
    int ChannelOf(int voice) const;
    Mix_Chunk* ChunkOf(const AudioClip& clip);

    std::array<Stream, kStreams> streams;
    std::vector<float> mix;  // the audio thread's scratch, sized when the device opens
    Limiter limiter;         // the audio thread's
    std::atomic<bool> paused{false};
    std::atomic<bool> ducked{false};
    float masterGain = 1.0f;  // the audio thread's: ramps to 0 while paused, down to the duck while ducked
    std::map<const AudioClip*, Mix_Chunk*> chunks;
    std::array<int, kChannels> channelVoice{};  // which effect voice each channel plays
    int lastId = 0;
    bool open = false;
};

}  // namespace rb
