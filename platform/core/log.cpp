#include "platform/core/log.hpp"

#include <cstdio>

#include "platform/core/text.hpp"

namespace rb {

namespace {

LogCapture* activeCapture = nullptr;

// Far above any line the game writes: a bound for a value from outside that no caller cut.
constexpr std::size_t kMaxLineBytes = 4096;

bool verboseLog = false;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::SetVerbose(bool verbose) { verboseLog = verbose; }

void Log::Write(LogLevel level, std::string_view text) {
    // One line each, whatever the values in it hold: a terminal shows it as it is.
    std::string line = Printable(text, kMaxLineBytes);
    if (activeCapture != nullptr) {
        activeCapture->lines.push_back({level, std::move(line)});
        return;
    }
    if (level == LogLevel::Info && !verboseLog) return;
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
}

LogCapture::LogCapture() : outer(activeCapture) { activeCapture = this; }

LogCapture::~LogCapture() { activeCapture = outer; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines) n += line.text == text ? 1 : 0;
    return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& line : lines) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace rb
