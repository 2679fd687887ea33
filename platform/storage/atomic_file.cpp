#include "platform/storage/atomic_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rb {

namespace {

constexpr const char* kTemporaryMark = ".tmp";
constexpr std::size_t kTemporaryDigits = 8;

std::string ErrnoText() { return std::strerror(errno); }

// Eight random hex digits. Drawn from the system on every call, so two processes forked from one
// never draw the same sequence.
std::string RandomDigits() {
    std::random_device device;
    const unsigned value = device();
    char text[kTemporaryDigits + 1];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Opens a new temporary file beside `target` for writing; sets `temp` to its path. Never opens an
// existing file or a link (O_EXCL), so a link planted beside the target cannot redirect the write.
int CreateTemporaryFile(const std::filesystem::path& target, std::filesystem::path& temp, std::string& error) {
    // Collisions need another writer drawing the same 32 bits; a few tries settle any of them.
    constexpr int kTries = 16;
    for (int i = 0; i < kTries; ++i) {
        temp = target;
        temp += std::string(kTemporaryMark) + "-" + RandomDigits();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    error = "cannot create " + temp.string() + ": " + ErrnoText();
    return -1;
}

// Makes the rename itself durable; a failure here leaves the new file in place, so it is ignored.
void FlushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Writes all of `bytes` to `fd`; false with errno set when that failed.
bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return "cannot create the folder " + target.parent_path().string() + ": " + ec.message();
    std::filesystem::path temp;
    std::string error;
    const int fd = CreateTemporaryFile(target, temp, error);
    if (fd < 0) return error;
    auto fail = [&](const char* what) {
        const std::string reason = std::string("cannot ") + what + " " + temp.string() + ": " + ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        return reason;
    };
    if (!WriteAll(fd, bytes)) return fail("write");
    if (::fsync(fd) != 0) return fail("flush");
    if (::close(fd) != 0) {
        const std::string reason = "cannot close " + temp.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return reason;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string reason = "cannot replace " + target.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return reason;
    }
    FlushFolder(target.parent_path());
    return {};
}

namespace {

// True when `target` is a regular file (not a link) holding exactly `bytes`, and those bytes and
// the file's name are on disk: the file and its folder flushed, which costs next to nothing when
// they already are, as they are after a write of ours.
bool AlreadyOnDisk(const std::filesystem::path& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool same =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) == bytes.size();
    std::string held(same ? bytes.size() : 0, '\0');
    std::size_t done = 0;
    while (same && done < held.size()) {
        const ssize_t n = ::read(fd, held.data() + done, held.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) same = false;
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    same = same && held == bytes && ::fsync(fd) == 0;
    ::close(fd);
    if (same) FlushFolder(target.parent_path());
    return same;
}

}  // namespace

std::string WriteStoreFile(const std::filesystem::path& target, std::string_view bytes) {
    if (bytes.size() > kMaxStoreFileBytes) {
        return "refused to write " + std::to_string(bytes.size()) + " bytes to " + target.string() +
               ", more than the " + std::to_string(kMaxStoreFileBytes) +
               " bytes the game reads back; the old file is kept";
    }
    // Every start saves the stage files and the preferences, mostly unchanged since the last run:
    // a file that already holds the bytes, flushed, is as good as one written anew.
    if (AlreadyOnDisk(target, bytes)) return {};
    return WriteFileAtomically(target, bytes);
}

namespace {

int OpenLogFile(const std::filesystem::path& path, struct stat& info, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = "cannot open " + path.string() + ": " + ErrnoText();
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot append to " + path.string() + ": it is " + KindOf(info.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string AppendToLogFile(const std::filesystem::path& path, std::string_view bytes, std::size_t maxBytes) {
    struct stat info {};
    std::string error;
    int fd = OpenLogFile(path, info, error);
    if (fd < 0) return error;
    if (info.st_size > 0 && static_cast<std::size_t>(info.st_size) + bytes.size() > maxBytes) {
        ::close(fd);
        std::filesystem::path rotated = path;
        rotated += ".1";
        if (::rename(path.c_str(), rotated.c_str()) != 0) return "cannot rotate " + path.string() + ": " + ErrnoText();
        fd = OpenLogFile(path, info, error);
        if (fd < 0) return error;
    }
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1) last = '\n';
    const bool written = (last == '\n' || WriteAll(fd, "\n")) && WriteAll(fd, bytes);
    if (!written || ::fsync(fd) != 0) {
        error = "cannot append to " + path.string() + ": " + ErrnoText();
        ::close(fd);
        return error;
    }
    ::close(fd);
    return {};
}

bool IsTemporaryFileOf(const std::string& name, const std::string& file) {
    const std::string stem = file + kTemporaryMark;
    if (name.size() < stem.size() || name.compare(0, stem.size(), stem) != 0) return false;
    const std::string_view tail = std::string_view(name).substr(stem.size());
    if (tail.empty()) return true;
    if (tail.size() != kTemporaryDigits + 1 || tail.front() != '-') return false;
    return std::all_of(tail.begin() + 1, tail.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {

// RemoveStaleTemporaryFiles within one folder, `ownFiles` being names of files in it.
int RemoveStaleTemporaryFilesIn(const std::filesystem::path& dir, const std::vector<std::string>& ownFiles) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (std::none_of(ownFiles.begin(), ownFiles.end(),
                         [&name](const std::string& file) { return IsTemporaryFileOf(name, file); })) {
            continue;
        }
        // Only files and links (a link is removed, never what it points to); a folder of that
        // name is not one of ours.
        const auto status = entry.symlink_status(ec);
        if (ec || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

int RemoveStaleTemporaryFiles(const std::filesystem::path& dir, const std::vector<std::string>& ownFiles) {
    std::map<std::filesystem::path, std::vector<std::string>> byFolder;
    for (const std::string& file : ownFiles) {
        const std::filesystem::path below(file);
        byFolder[below.parent_path()].push_back(below.filename().string());
    }
    int removed = 0;
    for (const auto& [folder, names] : byFolder) removed += RemoveStaleTemporaryFilesIn(dir / folder, names);
    return removed;
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead read;
    // Non-blocking, so a pipe in the file's place cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR: a file stands where a folder of the path should be, so nothing is at the path.
        struct stat link {};
        if (errno == ENOTDIR || (errno == ENOENT && ::lstat(path.c_str(), &link) != 0)) return read;
        read.outcome = ReadOutcome::Unopenable;
        read.error =
            errno == ENOENT ? std::string("cannot open: it is a link to nothing") : "cannot open: " + ErrnoText();
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        read.outcome = ReadOutcome::Unopenable;
        read.error = std::string("cannot read: it is ") + KindOf(info.st_mode) + ", not a regular file";
        ::close(fd);
        return read;
    }
    auto tooLarge = [&] {
        read.outcome = ReadOutcome::TooLarge;
        read.bytes.clear();
        read.error = "cannot read: larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return read;
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();
    read.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            read.outcome = ReadOutcome::Unopenable;
            read.bytes.clear();
            read.error = "cannot read: " + ErrnoText();
            ::close(fd);
            return read;
        }
        // The file may grow while it is read.
        if (read.bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        read.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    read.outcome = ReadOutcome::Read;
    return read;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error, std::size_t maxBytes) {
    FileRead read = ReadRegularFile(path, maxBytes);
    if (read.outcome == ReadOutcome::Missing) return std::nullopt;
    error = read.error;
    return std::move(read.bytes);
}

namespace {

constexpr const char* kSetAsideMark = ".unreadable-";
constexpr std::size_t kStampLength = 16;  // 20250314T101500Z

// The current time in UTC as 20250314T101500Z.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A copy SetAside made of one file, in the order of its making: by time, then by number.
struct SetAsideCopy {
    std::string stamp;
    long number = 1;
    std::filesystem::path path;
    bool operator<(const SetAsideCopy& other) const {
        return std::tie(stamp, number) < std::tie(other.stamp, other.number);
    }
};

// Reads `name` as a copy of `file` set aside by SetAside.
bool ParseSetAsideName(const std::string& name, const std::string& file, SetAsideCopy& copy) {
    const std::string stem = file + kSetAsideMark;
    if (name.size() < stem.size() + kStampLength || name.compare(0, stem.size(), stem) != 0) return false;
    copy.stamp = name.substr(stem.size(), kStampLength);
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const char c = copy.stamp[i];
        const bool fits = i == 8 ? c == 'T' : i == kStampLength - 1 ? c == 'Z' : (c >= '0' && c <= '9');
        if (!fits) return false;
    }
    const std::string tail = name.substr(stem.size() + kStampLength);
    copy.number = 1;
    if (tail.empty()) return true;
    if (tail.size() < 2 || tail.size() > 5 || tail.front() != '-') return false;
    if (!std::all_of(tail.begin() + 1, tail.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    copy.number = std::stol(tail.substr(1));
    return true;
}

// Removes the copies of `file` in `folder` beyond the oldest and the newest ones.
void PruneSetAsideCopies(const std::filesystem::path& folder, const std::string& file) {
    std::vector<SetAsideCopy> copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
        SetAsideCopy copy;
        if (!ParseSetAsideName(entry.path().filename().string(), file, copy)) continue;
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        copy.path = entry.path();
        copies.push_back(std::move(copy));
    }
    if (copies.size() <= static_cast<std::size_t>(kKeptSetAsideCopies)) return;
    std::sort(copies.begin(), copies.end());
    // The first is kept, and the last kKeptSetAsideCopies - 1.
    for (std::size_t i = 1; i + (kKeptSetAsideCopies - 1) < copies.size(); ++i) ::unlink(copies[i].path.c_str());
}

// Renames `from` to `to` unless something is at `to` (then EEXIST).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: the directory's lock keeps other games from racing the test.
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

std::filesystem::path SetAside(const std::filesystem::path& path) {
    // Numbers within one second; more than this many damaged copies in one second are not real.
    constexpr int kMaxTries = 1000;
    const std::string file = path.filename().string();
    const std::string base = file + kSetAsideMark + UtcStamp();
    for (int n = 1; n <= kMaxTries; ++n) {
        const std::filesystem::path aside = path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        if (RenameNoReplace(path, aside) != 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        PruneSetAsideCopies(path.parent_path(), file);
        return aside;
    }
    return {};
}

}  // namespace rb
