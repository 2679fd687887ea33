/*
 * Gives tests temporary folders, a file size limit, plain file access and an engine stepped by
 * frames. The folder and the limit last as long as their objects, so a TempDir must outlive the
 * engine that uses it.
 */
#include "tests/support/test_engine.hpp"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/resource.h>

namespace rb::test {

TempDir::TempDir() {
    std::random_device device;
    path = std::filesystem::temp_directory_path() / ("retroburn-test-" + std::to_string(device()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is changed, because a process may raise that again up to the hard one
    // without privileges.
    previousSoft = limit.rlim_cur;
    // Ignored before the limit drops, since the signal's default action ends the process. The
    // destructor goes in reverse: limit first, then handler.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = previousSoft;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::filesystem::path> SetAsideCopies(const std::filesystem::path& dir, const std::string& file) {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // For "Moon" the stem has 16 characters, so the name needs at least 32, with the T at
        // index 24. Longer names pass too.
        const std::string stem = file + ".unreadable-";
        // The stamp: 20250314T101500Z.
        if (name.starts_with(stem) && name.size() >= stem.size() + 16 && name[stem.size() + 8] == 'T') {
            copies.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order.
    std::sort(copies.begin(), copies.end());
    return copies;
}

std::string ReadText(const std::filesystem::path& path) {
    if (Engine::Exists()) Engine::Current().files.Wait();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

TestEngine::TestEngine(const std::filesystem::path& dataDir) : engine(EngineConfig{dataDir}) {}

void TestEngine::Frames(int count) {
    // The backend is new for each call, while the engine carries its state on.
    HeadlessBackend backend;
    RunLoop(engine, backend, static_cast<std::uint64_t>(count));
}

void TestEngine::Seconds(double seconds) {
    // Rounded, because the division may land just below a whole number and truncating would lose a
    // frame: 25 s are 1500 frames.
    Frames(static_cast<int>(std::lround(seconds / HeadlessBackend::kFrameSeconds)));
}

}  // namespace rb::test
