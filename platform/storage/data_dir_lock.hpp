#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rb {

// One writer per data directory: an advisory lock (flock) on the file "retroburn.lock" in the
// data directory, held while this object lives. The lock goes with the process, so a game that
// is killed frees it at once; the lock file itself stays.
class DataDirLock {
public:
    enum class Outcome {
        Held,         // this game is the only one on the directory
        Busy,         // another game holds it: this one must not read or write there
        Unavailable,  // the lock cannot be taken (the directory is a file or read-only, a folder or a
                      // link is in the lock file's place, ...): no game may use the directory so
    };

    static constexpr const char* kFileName = "retroburn.lock";

    // Creates the directory when missing and takes the lock without waiting; a link in the lock
    // file's place is never followed nor replaced. `error` receives the reason when the outcome is
    // not Held, naming what is in the way. Once held, the temporary files that a killed run left
    // of `ownFiles` (the names of the files the game writes there) are removed, since no other
    // game can be writing them.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dir,
                                                const std::vector<std::string>& ownFiles, Outcome& outcome,
                                                std::string& error);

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
