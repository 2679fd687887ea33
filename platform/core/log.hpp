#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The debug log: traces for developers, never shown to the player. Warnings and errors go to
// standard error as "[level] text" unless a capture is active; info lines only when verbose.
// Control characters and bytes that are not UTF-8 are escaped and a line is cut at 4096 bytes, so
// each is one line of text.
class Log {
public:
    // Lets info lines through to standard error too (the command line's --verbose).
    static void SetVerbose(bool verbose);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every log line written while it lives instead of printing them (tests read them).
// Captures nest; the innermost one receives the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    // Number of lines whose text equals `text` exactly, at any level.
    int Count(std::string_view text) const;
    // True when some line of the level contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines;
    LogCapture* outer = nullptr;
};

}  // namespace rb
