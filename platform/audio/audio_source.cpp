/*
 * Plays one clip at a time as a streamed voice on the current device. The settings live in `data`,
 * so changes made while silent apply at the next Play, and those made while a voice is held also
 * go straight to the device.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio.hpp"

namespace rb {

void AudioSource::Play() {
    // Ends the previous voice first; otherwise its id would be overwritten and it could no longer
    // be stopped.
    Stop();
    if (data.clip == nullptr) return;
    VoiceSettings settings;
    settings.volume = data.volume;
    settings.pitch = data.pitch;
    settings.loop = data.loop;
    settings.streamed = true;
    voice = Audio::Device().Start(*data.clip, settings);
}

void AudioSource::Stop() {
    Audio::Stop(voice);
    voice = 0;
}

bool AudioSource::IsPlaying() const { return Audio::IsPlaying(voice); }

double AudioSource::Time() const { return voice == 0 ? 0.0 : Audio::Device().Position(voice); }

void AudioSource::SetPitch(float pitch) {
    data.pitch = pitch;
    if (voice != 0) Audio::Device().SetPitch(voice, pitch);
}

void AudioSource::SetVolume(float volume) {
    data.volume = std::clamp(volume, 0.0f, 1.0f);
    if (voice != 0) Audio::Device().SetVolume(voice, data.volume);
}

}  // namespace rb
