#include "platform/storage/atomic_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace rb {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return "cannot create the folder " + target.parent_path().string() + ": " + ec.message();
    std::filesystem::path temp = target;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temp.string() + ": " + ErrnoText();
    auto fail = [&](const char* what) {
        const std::string reason = std::string("cannot ") + what + " " + temp.string() + ": " + ErrnoText();
        ::close(fd);
        std::remove(temp.c_str());
        return reason;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("flush");
    if (::close(fd) != 0) {
        std::remove(temp.c_str());
        return "cannot close " + temp.string() + ": " + ErrnoText();
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot replace " + target.string() + ": " + ec.message();
    }
    return {};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open: " + ErrnoText();
        return std::string();
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) error = "cannot read: " + ErrnoText();
    return buffer.str();
}

std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& suffix) {
    // Enough for any real pile of set-aside files, and a bound when the folder can't be listed.
    constexpr int kMaxTries = 1000;
    std::error_code ec;
    for (int n = 1; n <= kMaxTries; ++n) {
        std::string name = path.filename().string() + suffix;
        if (n > 1) name.append("-").append(std::to_string(n));
        const std::filesystem::path aside = path.parent_path() / name;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(path, aside, ec);
        return ec ? std::filesystem::path() : aside;
    }
    return {};
}

}  // namespace rb
