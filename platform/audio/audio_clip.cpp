/*
 * Turns 16-bit PCM WAV files into clips in two stages: Open walks the chunks for format, length
 * and sample position, and the samples are fetched later. Samples() decodes the whole clip into a
 * vector, while StreamedSamples() maps the file where its bytes can be used as they are and falls
 * back to Samples() otherwise. ReleaseBefore trims only such a mapping. The fetched state is
 * mutable, because const calls fill it in.
 */
#include "platform/audio/audio_clip.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <fstream>

#include "platform/core/log.hpp"

namespace rb {

namespace {

// Assembles the value byte by byte, so it does not depend on the machine's byte order or on
// alignment: 44 AC 00 00 gives 44100.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::string Where(const std::filesystem::path& file, std::int64_t offset, const std::string& problem) {
    return file.string() + ": byte " + std::to_string(offset) + ": " + problem;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Open(std::string path, const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return nullptr;
    }
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::string(riff.begin(), riff.begin() + 4) != "RIFF" || std::string(riff.begin() + 8, riff.end()) != "WAVE") {
        error = Where(file, 0, "not a RIFF WAVE file");
        return nullptr;
    }
    auto clip = std::unique_ptr<AudioClip>(new AudioClip());
    clip->path = std::move(path);
    clip->file = file;
    bool haveFormat = false;
    // Tracks where the current chunk's header starts, for error messages and dataOffset. With a
    // 16-byte "fmt " chunk followed by "data", it goes from 12 to 12 + 8 + 16 = 36, and the
    // samples start at 44.
    std::int64_t offset = 12;
    // Chunks follow one another, each with an 8-byte header and padded to an even length.
    for (;;) {
        std::array<unsigned char, 8> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
            error = Where(file, offset, "no \"data\" chunk");
            return nullptr;
        }
        const std::string id(head.begin(), head.begin() + 4);
        const std::uint32_t size = Le32(head.data() + 4);
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            // A longer "fmt " chunk is accepted; only its first 16 bytes matter here.
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) {
                error = Where(file, offset, "the \"fmt \" chunk is cut short");
                return nullptr;
            }
            const int format = Le16(fmt.data());
            const int channels = Le16(fmt.data() + 2);
            const std::uint32_t rate = Le32(fmt.data() + 4);
            const int bits = Le16(fmt.data() + 14);
            if (format != 1 || bits != 16) {
                error = Where(file, offset + 8, "only 16-bit PCM samples are read");
                return nullptr;
            }
            if (channels != 1 && channels != 2) {
                error = Where(file, offset + 10, std::to_string(channels) + " channels; 1 or 2 are read");
                return nullptr;
            }
            if (rate != static_cast<std::uint32_t>(kSampleRate)) {
                error = Where(
                    file, offset + 12,
                    std::to_string(rate) + " frames per second; the game mixes at " + std::to_string(kSampleRate));
                return nullptr;
            }
            clip->fileChannels = channels;
            haveFormat = true;
            // Skips what is left of the chunk plus its pad byte: for size 18, 2 bytes remain after
            // the 16 read.
            in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1u)), std::ios::cur);
        } else if (id == "data") {
            // The frame count below divides by the channel count, so the format must be known
            // first.
            if (!haveFormat) {
                error = Where(file, offset, "the \"data\" chunk comes before \"fmt \"");
                return nullptr;
            }
            const std::int64_t start = offset + 8;
            // The real file length is compared with the claimed size, so a truncated file is
            // refused here rather than when it first plays.
            in.seekg(0, std::ios::end);
            const std::int64_t present = static_cast<std::int64_t>(in.tellg()) - start;
            if (present < static_cast<std::int64_t>(size)) {
                error = Where(file, offset + 4,
                              "the \"data\" chunk claims " + std::to_string(size) + " bytes, the file holds " +
                                  std::to_string(present));
                return nullptr;
            }
            clip->dataOffset = start;
            // Two bytes per sample and channel; an incomplete last frame is dropped. In stereo, 10
            // bytes make 10 / 4 = 2 frames.
            clip->frames = static_cast<std::int64_t>(size) / (2 * clip->fileChannels);
            return clip;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
        offset += 8 + static_cast<std::int64_t>(size + (size & 1u));
    }
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string path, std::vector<std::int16_t> samples) {
    auto clip = std::unique_ptr<AudioClip>(new AudioClip());
    clip->path = std::move(path);
    clip->frames = static_cast<std::int64_t>(samples.size() / kChannels);
    // Cuts an odd trailing sample, so that the vector holds exactly Frames() * 2 values: 5 samples
    // become 2 frames, 4 values.
    samples.resize(static_cast<std::size_t>(clip->frames * kChannels));
    clip->samples = std::move(samples);
    // Marked as loaded, so neither Samples() nor StreamedSamples() goes looking for a file.
    clip->loaded = true;
    return clip;
}

AudioClip::~AudioClip() {
    // Pointers handed out by StreamedSamples() die with the clip, so voices must end before it.
    if (mapping != nullptr) munmap(mapping, mappedBytes);
}

const std::int16_t* AudioClip::StreamedSamples() const {
    // Mapping is tried once at most, and not when the samples are already in memory. Mono files
    // need each sample doubled, so they cannot be played from their own bytes.
    if (!mapTried && !loaded && fileChannels == kChannels && std::endian::native == std::endian::little) {
        mapTried = true;
        // The mapping begins at the file's start, since mmap takes only page-aligned offsets and
        // dataOffset is rarely one.
        const std::size_t bytes = static_cast<std::size_t>(dataOffset + frames * kChannels * 2);
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        // A file cut short since its header was read is read whole instead, into silence.
        if (fd >= 0 && fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) >= bytes && bytes > 0) {
            void* at = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                mapping = at;
                mappedBytes = bytes;
            }
        }
        // The mapping stays valid after the descriptor is closed.
        if (fd >= 0) close(fd);
    }
    if (mapping == nullptr) return Samples().data();
    // Chunks start at even offsets, so the samples are aligned.
    return reinterpret_cast<const std::int16_t*>(static_cast<const unsigned char*>(mapping) + dataOffset);
}

void AudioClip::ReleaseBefore(std::int64_t frame) const {
    if (mapping == nullptr) return;
    // Whole pages only, counted from the mapping's start; a stream that went back (a loop) is
    // released from its start again as it passes.
    const auto page = static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
    // Rounded down so that the page holding `frame` is kept. With dataOffset 44 and 4096-byte
    // pages, frame 100000 lies at byte 400044, which gives 97 * 4096 = 397312.
    const std::int64_t end = (dataOffset + std::clamp<std::int64_t>(frame, 0, frames) * kChannels * 2) / page * page;
    if (end < releasedBytes) releasedBytes = 0;
    constexpr std::int64_t kStepBytes = 256 * 1024;  // one call per 1.5 s of music
    if (end - releasedBytes < kStepBytes) return;
    // madvise needs a page-aligned start; releasedBytes is either 0 or an earlier rounded `end`,
    // so it qualifies. The address range stays mapped, and touching it again reloads the pages
    // from the file.
    madvise(static_cast<unsigned char*>(mapping) + releasedBytes, static_cast<std::size_t>(end - releasedBytes),
            MADV_DONTNEED);
    releasedBytes = end;
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (loaded) return samples;
    // Set before reading, so a failed read is neither repeated nor logged again; the zeros
    // assigned next are then the clip's silence.
    loaded = true;
    samples.assign(static_cast<std::size_t>(frames * kChannels), 0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(frames * fileChannels * 2));
    std::ifstream in(file, std::ios::binary);
    in.seekg(dataOffset);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Error(Where(file, dataOffset, "the samples cannot be read; the clip plays as silence"));
        return samples;
    }
    for (std::size_t frame = 0; frame < static_cast<std::size_t>(frames); ++frame) {
        for (int c = 0; c < kChannels; ++c) {
            // The modulo sends both output channels to the single channel of a mono file. Frame 3,
            // channel 1 reads byte (3 * 2 + 1) * 2 = 14 in stereo, and byte (3 * 1 + 0) * 2 = 6 in
            // mono.
            const std::size_t from =
                (frame * static_cast<std::size_t>(fileChannels) + static_cast<std::size_t>(c % fileChannels)) * 2;
            samples[frame * kChannels + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(Le16(bytes.data() + from));
        }
    }
    return samples;
}

}  // namespace rb
