#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"

namespace rb::test {

// A fresh, empty folder under the system's temporary folder, removed when the fixture ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// While it lives, no file of this process may grow beyond `bytes`: writes past it fail with EFBIG,
// as on a full disk (SIGXFSZ is ignored meanwhile). Works for root too, unlike file permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t previousSoft;
    void (*previousHandler)(int);
};

// Writes `text` to `path`, replacing it.
void WriteText(const std::filesystem::path& path, const std::string& text);
// The file as the game left it: once the running engine's file writer has written what it was handed.
std::string ReadText(const std::filesystem::path& path);

// The copies of `file` (a file name) set aside in `dir` ("Moon.unreadable-20250314T101500Z"), in
// name order, which is the order of their making within one second.
std::vector<std::filesystem::path> SetAsideCopies(const std::filesystem::path& dir, const std::string& file);

// An engine over a temporary data folder, stepped by whole headless frames of 1/60 s.
class TestEngine {
public:
    explicit TestEngine(const std::filesystem::path& dataDir);

    Engine& operator*() { return engine; }
    Engine* operator->() { return &engine; }

    void Frames(int count);
    // Runs frames until `seconds` of real frame time have passed.
    void Seconds(double seconds);

private:
    Engine engine;
};

}  // namespace rb::test
