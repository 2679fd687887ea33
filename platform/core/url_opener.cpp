/*
 * Checks an address and starts the opener program on it as a child process, without waiting for it
 * to finish. Open tests the address with IsWebAddress, reaps the children of earlier calls, spawns
 * the new one and remembers its pid for a later call to reap. The program name and the pid list
 * are static and shared by all calls.
 */
#include "platform/core/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/log.hpp"

extern char** environ;

namespace rb {

namespace {

std::string& ProgramName() {
    static std::string program = "xdg-open";
    return program;
}

// Openers started earlier; reaped once they have ended, so none lingers as a zombie.
std::vector<pid_t>& Started() {
    static std::vector<pid_t> started;
    return started;
}

void ReapEnded() {
    std::erase_if(Started(), [](pid_t pid) {
        int status = 0;
        // 0 means the child still runs and stays listed. Its pid means it was reaped just now, -1
        // that the wait failed; both drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool StartsWith(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::IsWebAddress(const std::string& address) {
    const std::size_t schemeEnd = StartsWith(address, "https://") ? 8 : StartsWith(address, "http://") ? 7 : 0;
    if (schemeEnd == 0 || address.size() == schemeEnd) return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Where char is signed, UTF-8 bytes would be negative and count as control characters
        // without the cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool UrlOpener::Open(const std::string& address) {
    if (!IsWebAddress(address)) {
        Log::Warning("refused to open \"" + address + "\": only http and https addresses are opened");
        return false;
    }
    ReapEnded();
    std::string program = ProgramName();
    // argv takes writable strings, hence the copies.
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("cannot open \"" + address + "\": " + program + " did not start (" + std::strerror(error) + ")");
        return false;
    }
    Started().push_back(pid);
    return true;
}

void UrlOpener::SetProgram(std::string program) { ProgramName() = std::move(program); }

const std::string& UrlOpener::Program() { return ProgramName(); }

}  // namespace rb
