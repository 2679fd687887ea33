#include "platform/backend/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <mutex>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/limiter.hpp"
#include "platform/audio/pitch_resampler.hpp"

namespace rb {

namespace {

constexpr int kBufferFrames = 1024;       // about 23 ms: the delay between a call and its sound
constexpr std::size_t kMixFrames = 4096;  // the largest block mixed at once; larger ones are split
constexpr int kLoopFadeInMs = 30;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

// SDL_mixer is loaded while the game starts, not with the executable: it brings a synthesiser and
// its libraries along, which would hold up the start by a few milliseconds.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The functions of SDL_mixer the device calls, found in the loaded library.
struct Mixer {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HookMusic) HookMusic = nullptr;
    decltype(&Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_FadeInChannelTimed) FadeInChannelTimed = nullptr;
    decltype(&Mix_FadeOutChannel) FadeOutChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    std::string error;  // why the library or one of its functions could not be found
};

template <typename Function>
void Find(void* library, const char* name, Function& function, std::string& error) {
    void* address = dlsym(library, name);
    if (address == nullptr && error.empty()) error = std::string(kMixerLibrary) + " has no " + name;
    std::memcpy(&function, &address, sizeof function);
}

Mixer LoadMixer() {
    Mixer mixer;
    // Kept loaded to the end: the audio thread may still be in it while the process exits.
    void* library = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        mixer.error = std::string("cannot load ") + kMixerLibrary + ": " + dlerror();
        return mixer;
    }
    std::string& error = mixer.error;
    Find(library, "Mix_OpenAudioDevice", mixer.OpenAudioDevice, error);
    Find(library, "Mix_AllocateChannels", mixer.AllocateChannels, error);
    Find(library, "Mix_HookMusic", mixer.HookMusic, error);
    Find(library, "Mix_SetPostMix", mixer.SetPostMix, error);
    Find(library, "Mix_HaltChannel", mixer.HaltChannel, error);
    Find(library, "Mix_CloseAudio", mixer.CloseAudio, error);
    Find(library, "Mix_FreeChunk", mixer.FreeChunk, error);
    Find(library, "Mix_Playing", mixer.Playing, error);
    Find(library, "Mix_QuickLoad_RAW", mixer.QuickLoad_RAW, error);
    Find(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed, error);
    Find(library, "Mix_FadeInChannelTimed", mixer.FadeInChannelTimed, error);
    Find(library, "Mix_FadeOutChannel", mixer.FadeOutChannel, error);
    Find(library, "Mix_Volume", mixer.Volume, error);
    return mixer;
}

// The library as loaded once, on a thread of its own from the first ask; waited for at the exit
// when the process ends before it is.
std::shared_future<Mixer> MixerLoading() {
    static std::mutex mutex;
    static std::shared_future<Mixer> loading;
    const std::lock_guard lock(mutex);
    if (!loading.valid()) loading = std::async(std::launch::async, LoadMixer).share();
    return loading;
}

// The loaded library; only called once a device is open, so it is loaded and whole.
const Mixer& Mix() {
    static const Mixer& mixer = MixerLoading().get();
    return mixer;
}

// Every sound is mixed with the limiter's headroom; the limiter brings the sum back up.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * Limiter::kHeadroom * MIX_MAX_VOLUME));
}

}  // namespace

SoundPlaces SoundPlaces::OfThisMachine() {
    SoundPlaces places;
    if (const char* driver = SDL_getenv("SDL_AUDIODRIVER")) places.driver = driver;
    places.soundServer = SDL_getenv("PULSE_SERVER") != nullptr;
    if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR")) places.runtimeDir = runtime;
    return places;
}

bool SoundOutputMayExist(const SoundPlaces& places) {
    if (!places.driver.empty() || places.soundServer) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(places.devices / "snd", ec)) {
        const std::string name = entry.path().filename().string();
        // ALSA's playback devices: pcmC0D0p, ...
        if (name.starts_with("pcm") && name.ends_with("p")) return true;
    }
    if (std::filesystem::exists(places.devices / "dsp", ec)) return true;
    if (places.runtimeDir.empty()) return false;
    return std::filesystem::exists(places.runtimeDir / "pulse" / "native", ec) ||
           std::filesystem::exists(places.runtimeDir / "pipewire-0", ec);
}

SdlAudio::SdlAudio() : mix(kMixFrames * 2) {}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    if (!SoundOutputMayExist(SoundPlaces::OfThisMachine())) {
        error = "no sound card or sound server on this machine";
        return nullptr;
    }
    const Mixer& mixer = MixerLoading().get();
    if (!mixer.error.empty()) {
        error = mixer.error;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts to the card's own, and every clip can be handed to
    // SDL_mixer as it is stored.
    if (mixer.OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, kBufferFrames, nullptr, 0) !=
        0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto audio = std::unique_ptr<SdlAudio>(new SdlAudio());
    audio->open = true;
    mixer.AllocateChannels(kChannels);
    mixer.HookMusic(&SdlAudio::MixStreams, audio.get());
    mixer.SetPostMix(&SdlAudio::Limit, audio.get());
    return audio;
}

void SdlAudio::LoadLibraryAhead() { MixerLoading(); }

SdlAudio::~SdlAudio() {
    if (!open) return;
    const Mixer& mixer = Mix();
    mixer.HookMusic(nullptr, nullptr);
    mixer.SetPostMix(nullptr, nullptr);
    mixer.HaltChannel(-1);
    mixer.CloseAudio();
    for (auto& [clip, chunk] : chunks) mixer.FreeChunk(chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::MixStreams(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(self)->MixStreams(reinterpret_cast<std::int16_t*>(stream),
                                             static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t)));
}

void SdlAudio::Limit(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(self)->limiter.Process(reinterpret_cast<std::int16_t*>(stream),
                                                  static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t)));
}

void SdlAudio::MixStreams(std::int16_t* out, std::size_t frames) {
    while (frames > 0) {
        const std::size_t count = std::min(frames, kMixFrames);
        std::fill(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(count * 2), 0.0f);
        // The pause fades everything out over one block and holds the streams still; the duck
        // lowers them over one block.
        const float masterFrom = masterGain;
        const float masterTo = paused.load(std::memory_order_relaxed)   ? 0.0f
                               : ducked.load(std::memory_order_relaxed) ? kDuckedMusicGain
                                                                        : 1.0f;
        masterGain = masterTo;
        for (Stream& s : streams) {
            const int state = s.state.load(std::memory_order_acquire);
            if (state != Stream::kPlaying && state != Stream::kStopping) continue;
            if (masterFrom == 0.0f && masterTo == 0.0f) {
                // Paused: nothing sounds, a stopped stream is free at once.
                if (state == Stream::kStopping) s.state.store(Stream::kFree, std::memory_order_release);
                continue;
            }
            const float pitch = std::clamp(s.pitch.load(std::memory_order_relaxed), kMinPitch, kMaxPitch);
            const float gain = state == Stream::kStopping ? 0.0f : s.volume.load(std::memory_order_relaxed);
            const PitchResampler::Block block{s.lastPitch, pitch, s.lastGain * masterFrom, gain * masterTo};
            const std::size_t written =
                PitchResampler::Mix(s.samples, s.frames, s.loop, s.position, block, mix.data(), count);
            s.lastPitch = pitch;
            s.lastGain = gain;
            s.seconds.store(s.position / AudioClip::kSampleRate, std::memory_order_relaxed);
            if (state == Stream::kStopping) {
                s.state.store(Stream::kFree, std::memory_order_release);
            } else if (written < count) {
                s.state.store(Stream::kEnded, std::memory_order_release);
            }
        }
        for (std::size_t i = 0; i < count * 2; ++i) {
            const float headroom = mix[i] * Limiter::kHeadroom;
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(headroom, -1.0f, 1.0f) * 32767.0f));
        }
        out += count * 2;
        frames -= count;
    }
}

SdlAudio::Stream* SdlAudio::FindStream(int voice) const {
    if (voice == 0) return nullptr;
    for (const Stream& s : streams) {
        if (s.id == voice) return const_cast<Stream*>(&s);
    }
    return nullptr;
}

int SdlAudio::ChannelOf(int voice) const {
    for (int c = 0; c < kChannels; ++c) {
        if (channelVoice[static_cast<std::size_t>(c)] == voice && Mix().Playing(c) != 0) return c;
    }
    return -1;
}

Mix_Chunk* SdlAudio::ChunkOf(const AudioClip& clip) {
    if (const auto it = chunks.find(&clip); it != chunks.end()) return it->second;
    const std::vector<std::int16_t>& samples = clip.Samples();
    // The chunk plays the clip's own samples; the clips outlive the device.
    Mix_Chunk* chunk = Mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data())),
                                           static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    chunks[&clip] = chunk;
    return chunk;
}

int SdlAudio::Start(const AudioClip& clip, const VoiceSettings& settings) {
    if (clip.Frames() == 0) return 0;
    if (!settings.streamed) {
        if (paused.load()) return 0;
        Mix_Chunk* chunk = ChunkOf(clip);
        if (chunk == nullptr) return 0;
        // A loop starts in the middle of its sound; rising over a few milliseconds it does not click.
        const int channel = settings.loop ? Mix().FadeInChannelTimed(-1, chunk, -1, kLoopFadeInMs, -1)
                                          : Mix().PlayChannelTimed(-1, chunk, 0, -1);
        if (channel < 0 || channel >= kChannels) return 0;
        Mix().Volume(channel, MixerVolume(settings.volume));
        channelVoice[static_cast<std::size_t>(channel)] = ++lastId;
        return lastId;
    }
    for (Stream& s : streams) {
        const int state = s.state.load(std::memory_order_acquire);
        if (state != Stream::kFree && state != Stream::kEnded) continue;
        s.samples = clip.StreamedSamples();
        s.clip = &clip;
        s.frames = clip.Frames();
        s.loop = settings.loop;
        s.position = 0.0;
        s.lastPitch = std::clamp(settings.pitch, kMinPitch, kMaxPitch);
        s.lastGain = 0.0f;  // rises over the first block
        s.seconds.store(0.0);
        s.pitch.store(settings.pitch);
        s.volume.store(std::clamp(settings.volume, 0.0f, 1.0f));
        s.id = ++lastId;
        s.state.store(Stream::kPlaying, std::memory_order_release);
        return s.id;
    }
    return 0;
}

void SdlAudio::Stop(int voice) {
    if (Stream* s = FindStream(voice)) {
        int playing = Stream::kPlaying;
        // Fades out over the next block, then frees itself.
        s->state.compare_exchange_strong(playing, Stream::kStopping, std::memory_order_acq_rel);
        s->id = 0;
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) Mix().HaltChannel(channel);
}

void SdlAudio::FadeOut(int voice, float seconds) {
    if (FindStream(voice) != nullptr) {
        Stop(voice);
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix().FadeOutChannel(channel, std::max(1, static_cast<int>(std::lround(seconds * 1000.0f))));
    }
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (Stream* s = FindStream(voice)) {
        s->volume.store(std::clamp(volume, 0.0f, 1.0f));
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) Mix().Volume(channel, MixerVolume(volume));
}

void SdlAudio::SetPitch(int voice, float pitch) {
    if (Stream* s = FindStream(voice)) s->pitch.store(pitch);
}

bool SdlAudio::IsPlaying(int voice) const {
    if (voice == 0) return false;
    if (const Stream* s = FindStream(voice)) return s->state.load(std::memory_order_acquire) == Stream::kPlaying;
    return ChannelOf(voice) >= 0;
}

double SdlAudio::Position(int voice) const {
    const Stream* s = FindStream(voice);
    return s == nullptr ? 0.0 : s->seconds.load(std::memory_order_relaxed);
}

void SdlAudio::Update(float) {
    // What the resampler reads lies at most a block ahead or behind its position.
    constexpr double kMarginSeconds = 1.0;
    for (const Stream& s : streams) {
        if (s.clip == nullptr || s.state.load(std::memory_order_acquire) == Stream::kFree) continue;
        const double seconds = s.seconds.load(std::memory_order_relaxed) - kMarginSeconds;
        s.clip->ReleaseBefore(static_cast<std::int64_t>(seconds * AudioClip::kSampleRate));
    }
}

void SdlAudio::SetDucked(bool on) { ducked.store(on); }

void SdlAudio::SetPaused(bool on) {
    paused.store(on);
    if (on) Mix().HaltChannel(-1);
}

}  // namespace rb
