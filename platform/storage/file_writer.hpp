#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rb {

// Writes the data directory's files on a thread of its own, so that no save holds up a frame.
// Every file is written as WriteStoreFile writes it (whole or not at all, within the bound the
// game reads back, flushed to disk, renamed over the old one), one after another in the order they were handed over: the game's only writer of
// its files, so no two writes of one file ever overlap.
//
// A write starts `hold` after it was handed over; a newer version of a file handed over before its
// write started takes the older one's place, so the saves of one moment (a landing saves its
// progress, then the leaderboard's answer a frame or two later) write each file once. A save is
// finished when Wait returns after it; the game waits for every write before it quits.
class FileWriter {
public:
    // Runs on the main loop with the reason when a write failed.
    using Failed = std::function<void(const std::string& error)>;
    static constexpr std::chrono::milliseconds kHold{100};

    explicit FileWriter(std::chrono::milliseconds hold = kHold);
    // Writes what is still waiting, then ends the thread; failures no longer reported.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Main loop only. Hands `bytes` over to be written to `target`; `failed` reports a failure.
    void Write(std::filesystem::path target, std::string bytes, Failed failed);
    // Main loop only. Writes everything handed over, at once, waits until it is on disk, then
    // runs the failure reports.
    void Wait();
    // Main loop only. For a reader of `target`: Wait when a write of it is still to finish, else
    // only Report, so that reading one file never waits for the writes of others.
    void WaitFor(const std::filesystem::path& target);
    // Main loop only. Runs the failure reports of the writes finished since the last call.
    void Report();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace rb
