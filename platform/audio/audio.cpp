/*
 * Maps resource paths to clips that are opened on first use, and keeps the current device in step
 * with the audio pause and the duck. AudioSystem holds the state; the static Audio functions look
 * it up through Engine::Current() on each call, so they need a running engine.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>

#include "platform/audio/headless_audio.hpp"
#include "platform/core/log.hpp"

namespace rb {

AudioSystem::AudioSystem() : device(std::make_unique<HeadlessAudio>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::AddClip(const std::string& path, const std::filesystem::path& file) {
    // Only a clip that was really made blocks a new registration. A null entry left by a failed
    // attempt is erased below, so the next Clip call tries the new file.
    if (const auto it = clips.find(path); it != clips.end() && it->second) return;
    files[path] = file;
    clips.erase(path);
}

void AudioSystem::AddClip(std::unique_ptr<AudioClip> clip) {
    const std::string path = clip->Path();
    if (const auto it = clips.find(path); it != clips.end() && it->second) return;
    files.erase(path);
    clips[path] = std::move(clip);
}

const AudioClip* AudioSystem::Clip(const std::string& path) {
    if (const auto it = clips.find(path); it != clips.end()) return it->second.get();
    // The null slot is made before anything can fail, so a failure is remembered: later calls find
    // the entry above and return nullptr without logging again.
    std::unique_ptr<AudioClip>& slot = clips[path];
    const auto file = files.find(path);
    if (file == files.end()) {
        Log::Error("no sound is registered at \"" + path + "\"");
        return nullptr;
    }
    std::string error;
    slot = AudioClip::Open(path, file->second, error);
    if (!slot) Log::Error("the sound \"" + path + "\" stays silent: " + error);
    return slot.get();
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> next) {
    device = next ? std::move(next) : std::make_unique<HeadlessAudio>();
    // A new device knows nothing of the current state, so both flags are passed on; otherwise a
    // swap during a pause would start sounding.
    device->SetPaused(paused);
    device->SetDucked(ducked);
}

void AudioSystem::GetEffectsReady() {
    for (const std::string& path : effects) {
        // Clips that failed to open are skipped; Clip has logged them already.
        if (const AudioClip* clip = Clip(path)) device->Prepare(*clip);
    }
}

void AudioSystem::SetPaused(bool on) {
    paused = on;
    device->SetPaused(on);
}

void AudioSystem::Animate(float, float unscaledDt) {
    // The device hears about the duck only when the held state changes, not every frame.
    if (Time::GameHeld() != ducked) {
        ducked = !ducked;
        device->SetDucked(ducked);
    }
    device->Update(unscaledDt);
}

const AudioClip* Audio::Clip(const std::string& path) { return Engine::Current().System<AudioSystem>().Clip(path); }

bool Audio::Paused() { return Engine::Current().System<AudioSystem>().Paused(); }

void Audio::SetPaused(bool on) { Engine::Current().System<AudioSystem>().SetPaused(on); }

int Audio::PlayEffect(const AudioClip* clip, float volume, bool loop) {
    // Voice 0 stands for silence, and FadeOut, Stop and IsPlaying accept it, so callers need not
    // check the result.
    if (clip == nullptr) return 0;
    VoiceSettings settings;
    settings.volume = std::clamp(volume, 0.0f, 1.0f);
    settings.loop = loop;
    return Device().Start(*clip, settings);
}

void Audio::FadeOut(int voice, float seconds) {
    if (voice != 0) Device().FadeOut(voice, seconds);
}

void Audio::Stop(int voice) {
    if (voice != 0) Device().Stop(voice);
}

bool Audio::IsPlaying(int voice) { return voice != 0 && Device().IsPlaying(voice); }

AudioDevice& Audio::Device() { return Engine::Current().System<AudioSystem>().Device(); }

}  // namespace rb
