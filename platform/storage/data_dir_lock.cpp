/*
 * Takes an exclusive flock on one file in the data directory and ties it to an object's lifetime.
 * Acquire creates the directory, looks at what stands in the lock file's place, opens it, checks
 * the opened file and only then locks it. Stale temporary files are removed after the lock is
 * held, because before that they could belong to a running game. Each failure returns null with a
 * reason, and the descriptor, if one was opened, is closed first.
 */
#include "platform/storage/data_dir_lock.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/text.hpp"
#include "platform/storage/atomic_file.hpp"

namespace rb {

namespace {

// What stands at `file` in the lock file's place when it is not a regular file; empty when
// nothing is there or it is one.
std::string InTheWay(const std::filesystem::path& file) {
    // lstat describes a link itself rather than its target, which is how a link can be told apart
    // here.
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISLNK(info.st_mode)) {
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(file, ec);
        return "a symbolic link" + (ec ? std::string() : " to " + Printable(target.string())) +
               ", which the game never follows nor replaces";
    }
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a pipe";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "a device";
}

std::string CannotLock(const std::filesystem::path& file, const std::string& why) {
    return "cannot lock " + file.string() + ": " + why;
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir,
                                                  const std::vector<std::string>& ownFiles, Outcome& outcome,
                                                  std::string& error) {
    // Set first, so every early return below reports Unavailable unless it says otherwise.
    outcome = Outcome::Unavailable;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the data directory " + dir.string() + ": " + ec.message();
        return nullptr;
    }
    const std::filesystem::path file = dir / kFileName;
    if (const std::string thing = InTheWay(file); !thing.empty()) {
        error = CannotLock(file, "it is " + thing);
        return nullptr;
    }
    // O_NOFOLLOW: a link planted after the test above is refused too, not opened. O_NONBLOCK: a
    // pipe planted there cannot stall the open.
    constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    // Kept because the second open overwrites errno, while the message below must tell why
    // creating the file failed.
    const int createError = errno;
    if (fd < 0 && (createError == EACCES || createError == EROFS)) {
        // A read-only directory whose lock file exists still locks: flock needs no write access.
        fd = ::open(file.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == ENOENT) {
            error = CannotLock(
                file, std::string("there is no lock file and none can be made (") + std::strerror(createError) + ")");
            return nullptr;
        }
    }
    if (fd < 0) {
        // Copied before InTheWay, whose own system calls may change errno.
        const int reason = errno;
        const std::string thing = InTheWay(file);
        error = CannotLock(file, thing.empty() ? std::strerror(reason) : "it is " + thing);
        return nullptr;
    }
    struct stat info {};
    // Checks the descriptor, not the path, so the file tested is the very one that gets locked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        const std::string thing = InTheWay(file);
        error = CannotLock(file, "it is " + (thing.empty() ? std::string("not a regular file") : thing));
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK, the one failure reported as Busy.
    // flock belongs to the open file, so a second Acquire in this process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) {
            outcome = Outcome::Busy;
            error =
                "another game is running on the data directory " + dir.string() + " (it holds " + file.string() + ")";
        } else {
            error = CannotLock(file, std::strerror(reason));
        }
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd, RemoveStaleTemporaryFiles(dir, ownFiles)));
}

// Closing the descriptor releases the lock. The file is not unlinked: otherwise one game could
// lock the removed file while another locks a new one of the same name.
DataDirLock::~DataDirLock() { ::close(fd); }

}  // namespace rb
