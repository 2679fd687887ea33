/*
 * Queues file writes from the main loop and carries them out on one background thread. Write adds
 * a job or refreshes a waiting one, Run takes jobs from the front once they are due, and failures
 * come back as closures that Report runs on its caller's thread. Both sides meet in State under
 * one mutex, which is released while a file is written and while reports run. The thread handle
 * itself is used without the mutex, so the public methods belong to one calling thread.
 */
#include "platform/storage/file_writer.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/storage/atomic_file.hpp"

namespace rb {

namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    std::filesystem::path target;
    std::string bytes;
    FileWriter::Failed failed;
    Clock::time_point due;
};

}  // namespace

struct FileWriter::State {
    std::chrono::milliseconds hold;
    std::mutex mutex;
    std::condition_variable wake;  // the writer: a job came, a wait began, the end came
    std::condition_variable idle;  // a wait: nothing is left to write
    std::deque<Job> jobs;          // in the order handed over, so by due time too
    std::vector<std::function<void()>> reports;
    bool writing = false;
    std::filesystem::path current;  // the file being written, while `writing`
    bool waiting = false;           // write every job now, whatever its due time
    bool stopping = false;
    std::thread thread;  // started by the first write

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (jobs.empty()) {
                if (stopping) return;
                wake.wait(lock);
                continue;
            }
            // Looking at the front job is enough, since one `hold` for all keeps the queue sorted
            // by due time. A wait can end early, so both waits go back to the top and check again.
            if (!waiting && !stopping && Clock::now() < jobs.front().due) {
                wake.wait_until(lock, jobs.front().due);
                continue;
            }
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // Set before the lock is released: the job has left the queue, and WaitFor can now
            // find it only through `current`.
            writing = true;
            current = job.target;
            lock.unlock();
            std::string error = WriteStoreFile(job.target, job.bytes);
            lock.lock();
            writing = false;
            current.clear();
            // Stored before `idle` is notified, so the Report at the end of Wait finds it.
            if (!error.empty() && job.failed) {
                reports.push_back([failed = std::move(job.failed), error = std::move(error)] { failed(error); });
            }
            if (jobs.empty()) idle.notify_all();
        }
    }
};

FileWriter::FileWriter(std::chrono::milliseconds hold) : state(std::make_unique<State>()) { state->hold = hold; }

FileWriter::~FileWriter() {
    if (!state->thread.joinable()) return;
    {
        const std::lock_guard lock(state->mutex);
        // Cuts the holds short; Run returns only once the queue is empty, so the join waits for
        // every job.
        state->stopping = true;
    }
    state->wake.notify_one();
    state->thread.join();
}

void FileWriter::Write(std::filesystem::path target, std::string bytes, Failed failed) {
    {
        const std::lock_guard lock(state->mutex);
        // Only queued jobs are searched. With a hold of 100 ms, versions handed over at 0 and 30
        // ms make one write at about 100 ms; a version that comes while the older one is being
        // written gets a job of its own.
        const auto waiting =
            std::find_if(state->jobs.begin(), state->jobs.end(), [&](const Job& job) { return job.target == target; });
        if (waiting != state->jobs.end()) {
            // Not started yet: the newer version is written in its place, at its time.
            waiting->bytes = std::move(bytes);
            waiting->failed = std::move(failed);
            return;
        }
        state->jobs.push_back({std::move(target), std::move(bytes), std::move(failed), Clock::now() + state->hold});
    }
    if (!state->thread.joinable()) state->thread = std::thread([s = state.get()] { s->Run(); });
    state->wake.notify_one();
}

void FileWriter::Wait() {
    {
        std::unique_lock lock(state->mutex);
        state->waiting = true;
        state->wake.notify_one();
        // Both parts are needed: the queue is already empty while the last job is still being
        // written.
        state->idle.wait(lock, [this] { return state->jobs.empty() && !state->writing; });
        state->waiting = false;
    }
    Report();
}

void FileWriter::WaitFor(const std::filesystem::path& target) {
    bool pending = false;
    {
        const std::lock_guard lock(state->mutex);
        pending =
            (state->writing && state->current == target) ||
            std::any_of(state->jobs.begin(), state->jobs.end(), [&](const Job& job) { return job.target == target; });
    }
    if (pending) {
        Wait();
    } else {
        Report();
    }
}

void FileWriter::Report() {
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(state->mutex);
        // Taken out under the lock but run without it, so a report may itself call Write.
        due.swap(state->reports);
    }
    for (const auto& report : due) report();
}

}  // namespace rb
