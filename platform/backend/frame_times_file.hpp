#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace rb {

// The pacing of a run as text, one line a picture: the picture's number (from 1), its work in
// milliseconds (from its start, through the frames it runs, to the picture presented) and the
// interval in milliseconds since the previous picture started (for the first: since the window
// opened). The first line is written out as soon as it is recorded, the others at the latest on
// closing.
//     1 112.406 131.022
//     2 3.911 112.655
class FrameTimesFile {
public:
    // Creates or empties the file at `path`; nullptr with `error` when it cannot be written.
    static std::unique_ptr<FrameTimesFile> Open(const std::string& path, std::string& error);
    ~FrameTimesFile();
    FrameTimesFile(const FrameTimesFile&) = delete;
    FrameTimesFile& operator=(const FrameTimesFile&) = delete;

    // One picture; times in nanoseconds of one clock.
    void Record(std::int64_t previousStart, std::int64_t start, std::int64_t workEnd);
    // Writes out what is buffered and closes the file; false with `error` when any write failed.
    bool Close(std::string& error);

private:
    FrameTimesFile(std::FILE* file, std::string path) : file(file), path(std::move(path)) {}
    std::FILE* file;
    std::string path;
    std::uint64_t pictures = 0;
};

}  // namespace rb
