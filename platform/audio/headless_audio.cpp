/*
 * Simulates playback without sound: Start records a voice, Update moves its position and fade
 * forward, and voices that end are erased from the map. A voice therefore plays exactly as long as
 * its entry exists, and calls with an unknown id do nothing or return zero.
 */
#include "platform/audio/headless_audio.hpp"

#include <cmath>
#include <iterator>

#include "platform/audio/audio_clip.hpp"

namespace rb {

int HeadlessAudio::Start(const AudioClip& clip, const VoiceSettings& settings) {
    // A refused effect uses up no id and is not counted in `starts`.
    if (paused && !settings.streamed) return 0;
    ++starts[clip.Path()];
    // Ids are incremented before use, so the first voice is 1 and 0 stays free for "no voice".
    voices[++lastId] = Voice{clip.Length(), 0.0, settings};
    return lastId;
}

void HeadlessAudio::SetPaused(bool on) {
    paused = on;
    // Effects cut off by the pause are gone, not waiting to sound later; streams hold still.
    if (on) std::erase_if(voices, [](const auto& entry) { return !entry.second.settings.streamed; });
}

void HeadlessAudio::FadeOut(int voice, float seconds) {
    const auto it = voices.find(voice);
    if (it == voices.end()) return;
    if (seconds <= 0.0f) {
        voices.erase(it);
        return;
    }
    it->second.fadeLeft = seconds;
    it->second.fadeTotal = seconds;
}

void HeadlessAudio::SetVolume(int voice, float volume) {
    if (const auto it = voices.find(voice); it != voices.end()) it->second.settings.volume = volume;
}

void HeadlessAudio::SetPitch(int voice, float pitch) {
    if (const auto it = voices.find(voice); it != voices.end()) it->second.settings.pitch = pitch;
}

double HeadlessAudio::Position(int voice) const {
    const auto it = voices.find(voice);
    return it == voices.end() ? 0.0 : it->second.position;
}

float HeadlessAudio::Volume(int voice) const {
    const auto it = voices.find(voice);
    if (it == voices.end()) return 0.0f;
    const Voice& v = it->second;
    // The duck is applied on reading and never stored, so the set volume returns unchanged when it
    // ends.
    const float volume = ducked && v.settings.streamed ? v.settings.volume * kDuckedMusicGain : v.settings.volume;
    // The fade is linear: with 0.5 s left of 2 s, a volume of 0.8 gives 0.8 * 0.5 / 2 = 0.2.
    return v.fadeLeft < 0.0f ? volume : volume * v.fadeLeft / v.fadeTotal;
}

void HeadlessAudio::Update(float unscaledSeconds) {
    // Fades stand still during the pause too, not just positions.
    if (paused) return;
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        const double speed = v.settings.streamed ? static_cast<double>(v.settings.pitch) : 1.0;
        v.position += unscaledSeconds * speed;
        bool ended = false;
        if (v.position >= v.length) {
            // Carries the overshoot into the next round: in a 2 s loop, 1.9 s plus a 0.3 s frame
            // lands at 0.2 s. A looping clip of zero length ends instead, since fmod by 0 gives no
            // usable position.
            if (v.settings.loop && v.length > 0.0) {
                v.position = std::fmod(v.position, v.length);
            } else {
                ended = true;
            }
        }
        if (v.fadeLeft >= 0.0f) {
            v.fadeLeft -= unscaledSeconds;
            // A finished fade removes the voice in the same step, so a negative fadeLeft on a
            // remaining voice still means "not fading".
            ended = ended || v.fadeLeft <= 0.0f;
        }
        it = ended ? voices.erase(it) : std::next(it);
    }
}

}  // namespace rb
