#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace rb {

// One writer per data directory: an advisory lock (flock) on the file "retroburn.lock" in the
// data directory, held while this object lives. The lock goes with the process, so a game that
// is killed frees it at once; the lock file itself stays.
class DataDirLock {
public:
    enum class Outcome {
        Held,         // this game is the only one on the directory
        Busy,         // another game holds it: this one must not read or write there
        Unavailable,  // no lock file can be made there (the directory is a file, is read-only, ...)
    };

    static constexpr const char* kFileName = "retroburn.lock";

    // Creates the directory when missing and takes the lock without waiting. `error` receives the
    // reason when the outcome is not Held. Once held, the temporary files of a killed run are
    // removed, since no other game can be writing them.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dir, Outcome& outcome, std::string& error);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // How many stale temporary files the lock removed when it was taken.
    int StaleFilesRemoved() const { return staleRemoved; }

private:
    DataDirLock(int fd, int staleRemoved) : fd(fd), staleRemoved(staleRemoved) {}
    int fd;
    int staleRemoved;
};

}  // namespace rb
