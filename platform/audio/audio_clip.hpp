#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rb {

// A sound read from a WAV file: 16-bit PCM, stereo frames at kSampleRate. The file's header is read
// when the clip is made, so a run without a sound device knows every length without reading the
// samples; the samples are read when a device first plays the clip.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;  // frames per second of every clip and of the mix
    static constexpr int kChannels = 2;

    // Reads the header of `file`. On a damaged or foreign file returns nullptr and sets `error` to
    // "<file>: byte <offset>: <problem>".
    static std::unique_ptr<AudioClip> Open(std::string path, const std::filesystem::path& file, std::string& error);
    // A clip from samples in memory (interleaved stereo), for tests and benchmarks.
    static std::unique_ptr<AudioClip> FromSamples(std::string path, std::vector<std::int16_t> samples);

    const std::string& Path() const { return path; }
    std::int64_t Frames() const { return frames; }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(frames) / kSampleRate; }
    // Interleaved stereo samples, Frames() * 2 of them; read from the file on the first call (an
    // unreadable file then gives silence of the same length and an error line).
    const std::vector<std::int16_t>& Samples() const;
    // The same samples for a voice that runs through them (the music): the file's own bytes mapped
    // into memory, so that only the part about to play needs to be held, where the file stores
    // them as they play (stereo, on a little-endian machine); otherwise Samples().
    const std::int16_t* StreamedSamples() const;
    // Lets the memory holding the streamed samples before `frame`, played already, go; they are
    // read again from the file should they play once more.
    void ReleaseBefore(std::int64_t frame) const;

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    AudioClip() = default;

    std::string path;
    std::filesystem::path file;
    std::int64_t frames = 0;
    std::int64_t dataOffset = 0;  // bytes from the file's start to the first sample
    int fileChannels = kChannels;
    mutable bool loaded = false;
    mutable std::vector<std::int16_t> samples;
    // The whole file mapped read-only, once StreamedSamples() was asked for.
    mutable bool mapTried = false;
    mutable void* mapping = nullptr;
    mutable std::size_t mappedBytes = 0;
    mutable std::int64_t releasedBytes = 0;  // of the mapping, from its start, let go already
};

}  // namespace rb
