#include "app/options.hpp"

#include <charconv>
#include <cmath>

#include "app/flight_run.hpp"
#include "platform/storage/window_place.hpp"

namespace rb {

namespace {

constexpr auto kMaxDay = static_cast<long>(kMaxFlightSeconds);

bool ParseCount(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// "WIDTHxHEIGHT" within the sizes a window can have.
bool ParseWindowSize(const std::string& text, std::pair<int, int>& out) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* end = text.data() + text.size();
    const auto width = std::from_chars(text.data(), text.data() + x, out.first);
    const auto height = std::from_chars(text.data() + x + 1, end, out.second);
    return width.ec == std::errc() && width.ptr == text.data() + x && height.ec == std::errc() && height.ptr == end &&
           out.first >= WindowPlace::kMinWidth && out.first <= WindowPlace::kMaxSide &&
           out.second >= WindowPlace::kMinHeight && out.second <= WindowPlace::kMaxSide;
}

bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out) && out > 0.0 && out <= kMaxFlightSeconds;
}

// Flags that only a flight takes.
bool CheckFlight(const AppOptions& options, bool levelGiven, bool secondsGiven, std::string& error) {
    const bool flying = options.stage.has_value();
    if (!flying && (levelGiven || secondsGiven || options.autopilot || !options.inputFile.empty())) {
        error = "--level, --autopilot, --input and --max-seconds need --stage";
        return false;
    }
    if (!flying) return true;
    if (!options.headless) {
        // In the window the player flies, unless the autopilot or a script does.
        if (!levelGiven) {
            error = "--stage needs --level";
        } else if (options.autopilot && !options.inputFile.empty()) {
            error = "--autopilot and --input FILE do not go together";
        } else if (secondsGiven) {
            error = "--max-seconds is for headless flights";
        } else {
            return true;
        }
    } else if (!levelGiven) {
        error = "--stage needs --level";
    } else if (options.autopilot == !options.inputFile.empty()) {
        error = "a flight needs either --autopilot or --input FILE";
    } else if (options.frames) {
        error = "--frames does not go with --stage; use --max-seconds";
    } else {
        return true;
    }
    return false;
}

}  // namespace

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    bool levelGiven = false;
    bool secondsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fps") {
            options.fps = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--fullscreen") {
            options.fullScreen = true;
        } else if (arg == "--window") {
            const std::string* size = value();
            if (size == nullptr) return std::nullopt;
            std::pair<int, int> wh;
            if (!ParseWindowSize(*size, wh)) {
                error = "--window needs WIDTHxHEIGHT in pixels, from " + std::to_string(WindowPlace::kMinWidth) + "x" +
                        std::to_string(WindowPlace::kMinHeight) + " to " + std::to_string(WindowPlace::kMaxSide) + "x" +
                        std::to_string(WindowPlace::kMaxSide) + ", not \"" + *size + "\"";
                return std::nullopt;
            }
            options.windowSize = wh;
        } else if (arg == "--data-dir") {
            const std::string* dir = value();
            if (dir == nullptr) return std::nullopt;
            if (dir->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.dataDir = *dir;
        } else if (arg == "--frames") {
            const std::string* count = value();
            if (count == nullptr) return std::nullopt;
            std::uint64_t n = 0;
            if (!ParseCount(*count, n)) {
                error = "--frames needs a whole number, not \"" + *count + "\"";
                return std::nullopt;
            }
            options.frames = n;
        } else if (arg == "--screenshot") {
            const std::string* file = value();
            if (file == nullptr) return std::nullopt;
            if (file->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            options.screenshot = *file;
        } else if (arg == "--frame-times") {
            const std::string* file = value();
            if (file == nullptr) return std::nullopt;
            if (file->empty()) {
                error = "--frame-times needs a file name";
                return std::nullopt;
            }
            options.frameTimes = *file;
        } else if (arg == "--stage") {
            const std::string* name = value();
            if (name == nullptr) return std::nullopt;
            const std::optional<Stage> stage = StageNamed(*name);
            if (!stage) {
                error = "--stage needs moon, mars, space or saturn, not \"" + *name + "\"";
                return std::nullopt;
            }
            options.stage = stage;
        } else if (arg == "--level") {
            const std::string* index = value();
            if (index == nullptr) return std::nullopt;
            std::uint64_t n = 0;
            if (!ParseCount(*index, n) || n > 39) {
                error = "--level needs a level index 0..39, not \"" + *index + "\"";
                return std::nullopt;
            }
            options.level = static_cast<int>(n);
            levelGiven = true;
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--tutorial") {
            options.tutorial = true;
        } else if (arg == "--input") {
            const std::string* file = value();
            if (file == nullptr) return std::nullopt;
            if (file->empty()) {
                error = "--input needs a file";
                return std::nullopt;
            }
            options.inputFile = *file;
        } else if (arg == "--replay") {
            const std::string* file = value();
            if (file == nullptr) return std::nullopt;
            if (file->empty()) {
                error = "--replay needs a file";
                return std::nullopt;
            }
            options.replayFile = *file;
        } else if (arg == "--max-seconds") {
            const std::string* seconds = value();
            if (seconds == nullptr) return std::nullopt;
            if (!ParseSeconds(*seconds, options.maxSeconds)) {
                error = "--max-seconds needs a number of seconds above 0 and at most " + std::to_string(kMaxDay) +
                        ", not \"" + *seconds + "\"";
                return std::nullopt;
            }
            if (FlightFrames(options.maxSeconds) == 0) {
                error = "--max-seconds " + *seconds + " is shorter than one frame (1/60 s)";
                return std::nullopt;
            }
            secondsGiven = true;
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Asked for the help or the version, nothing else is checked: the headless runner implies
    // --headless, and `retroburn-headless --help` must still answer.
    if (options.help || options.version) return options;
    if (!options.screenshot.empty() && options.headless) {
        error = "--screenshot needs the window; leave out --headless";
        return std::nullopt;
    }
    if ((options.windowSize || options.fullScreen) && options.headless) {
        error = "--window and --fullscreen need the window; leave out --headless";
        return std::nullopt;
    }
    if (!options.frameTimes.empty() && options.headless) {
        error = "--frame-times needs the window; leave out --headless";
        return std::nullopt;
    }
    if (!options.screenshot.empty() && !options.frames) {
        error = "--screenshot needs --frames N: the number of frames to run before the picture";
        return std::nullopt;
    }
    if (options.tutorial && options.stage) {
        error = "--tutorial does not go with --stage";
        return std::nullopt;
    }
    if (!options.replayFile.empty()) {
        // The replay names its level and flies it as it was flown.
        if (options.stage || levelGiven || secondsGiven || options.autopilot || !options.inputFile.empty() ||
            options.tutorial) {
            error = "--replay FILE goes with none of --stage, --level, --autopilot, --input, --max-seconds, --tutorial";
            return std::nullopt;
        }
        if (options.headless && options.frames) {
            error = "--frames does not go with a headless --replay: it flies as long as the replay";
            return std::nullopt;
        }
        return options;
    }
    if (!CheckFlight(options, levelGiven, secondsGiven, error)) return std::nullopt;
    if (options.headless && !options.frames && !options.stage) {
        // Headless, nothing would ever end the run.
        error = "--headless needs --frames N, or a flight: --stage S --level N, or --replay FILE";
        return std::nullopt;
    }
    return options;
}

}  // namespace rb
