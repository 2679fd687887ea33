#include "platform/backend/frame_times_file.hpp"

#include <cerrno>
#include <cstring>

namespace rb {

namespace {

double Milliseconds(std::int64_t nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

}  // namespace

std::unique_ptr<FrameTimesFile> FrameTimesFile::Open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = "cannot write the frame times to " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<FrameTimesFile>(new FrameTimesFile(file, path));
}

FrameTimesFile::~FrameTimesFile() {
    if (file != nullptr) std::fclose(file);
}

void FrameTimesFile::Record(std::int64_t previousStart, std::int64_t start, std::int64_t workEnd) {
    // Buffered by the C library: a line costs no system call of its own. The first goes out at once,
    // so that whoever reads the file as it grows learns when the window first showed.
    std::fprintf(file, "%llu %.3f %.3f\n", static_cast<unsigned long long>(++pictures), Milliseconds(workEnd - start),
                 Milliseconds(start - previousStart));
    if (pictures == 1) std::fflush(file);
}

bool FrameTimesFile::Close(std::string& error) {
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (written && closed) return true;
    error = "cannot write the frame times to " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace rb
