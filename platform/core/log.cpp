#include "platform/core/log.hpp"

#include <cstdio>

namespace rb {

namespace {
LogCapture* activeCapture = nullptr;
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
    if (activeCapture != nullptr) {
        activeCapture->lines.push_back({level, std::string(text)});
        return;
    }
    if (level == LogLevel::Info && !verboseLog) return;
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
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
