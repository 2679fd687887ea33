#include "platform/storage/data_dir_lock.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/storage/atomic_file.hpp"

namespace rb {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir, Outcome& outcome,
                                                  std::string& error) {
    outcome = Outcome::Unavailable;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the data directory " + dir.string() + ": " + ec.message();
        return nullptr;
    }
    const std::filesystem::path file = dir / kFileName;
    // O_NOFOLLOW: a link planted in the lock file's place is refused, not opened.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A read-only directory whose lock file exists still locks: flock needs no write access.
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) {
            outcome = Outcome::Busy;
            error =
                "another game is running on the data directory " + dir.string() + " (it holds " + file.string() + ")";
        } else {
            error = "cannot lock " + file.string() + ": " + std::strerror(reason);
        }
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd, RemoveStaleTemporaryFiles(dir)));
}

DataDirLock::~DataDirLock() { ::close(fd); }

}  // namespace rb
