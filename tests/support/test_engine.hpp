#pragma once

#include <filesystem>
#include <string>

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

// Writes `text` to `path`, replacing it.
void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);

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
