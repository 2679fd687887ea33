/*
 * Turns the argument words into an AppOptions in two passes. The first goes word by word: a switch
 * sets its bool through a table, and a flag with a value hands the next word to ReadValue, which
 * checks that value alone. The second, CheckTogether and CheckFlight, judges the line as a whole,
 * so the order of the flags does not matter. Given carries between the passes what AppOptions
 * cannot tell. The first fault found ends the parse with its message in `error`.
 */
#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/flight_run.hpp"
#include "platform/storage/window_place.hpp"

namespace rb {

namespace {

// A whole number, so that std::to_string puts it in the error message without six decimals.
constexpr auto kMaxDay = static_cast<long>(kMaxFlightSeconds);

// from_chars takes no leading space or plus sign and reports an empty or overflowing text as an
// error. The check that it stopped at the end refuses "12x", which would otherwise pass as 12.
bool ParseCount(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// "WIDTHxHEIGHT" within the sizes a window can have.
bool ParseWindowSize(const std::string& text, std::pair<int, int>& out) {
    // The first x splits the text, and both halves must be used up: "1280x720x2" fails as the
    // height stops at the second x, and "x720" fails for want of a width. `out` may already be
    // written when this returns false.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* end = text.data() + text.size();
    const auto width = std::from_chars(text.data(), text.data() + x, out.first);
    const auto height = std::from_chars(text.data() + x + 1, end, out.second);
    return width.ec == std::errc() && width.ptr == text.data() + x && height.ec == std::errc() && height.ptr == end &&
           out.first >= WindowPlace::kMinWidth && out.first <= WindowPlace::kMaxSide &&
           out.second >= WindowPlace::kMinHeight && out.second <= WindowPlace::kMaxSide;
}

// from_chars also reads "inf" and "nan", hence the isfinite test. `out` may hold a refused number
// on false, which does no harm as ParseOptions then returns no options.
bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out) && out > 0.0 && out <= kMaxFlightSeconds;
}

// Flags that only a flight takes.
bool CheckFlight(const AppOptions& options, bool levelGiven, bool secondsGiven, std::string& error) {
    const bool flying = options.stage.has_value();
    // Counts who would fly. In the window none is fine, as the player flies; headless it must be
    // exactly one.
    const int pilots = (options.autopilot ? 1 : 0) + (options.humanPilot ? 1 : 0) + (options.inputFile.empty() ? 0 : 1);
    // levelGiven and secondsGiven are needed here because level and maxSeconds have defaults:
    // `--level 0` leaves the options just as no --level does.
    if (!flying && (levelGiven || secondsGiven || pilots > 0)) {
        error = "--level, --autopilot, --human-pilot, --input and --max-seconds need --stage";
        return false;
    }
    if (!flying) return true;
    if (!options.headless) {
        // In the window the player flies, unless the autopilot or a script does.
        if (!levelGiven) {
            error = "--stage needs --level";
        } else if (pilots > 1) {
            error = "only one of --autopilot, --human-pilot SEED and --input FILE flies";
        } else if (secondsGiven) {
            error = "--max-seconds is for headless flights";
        } else {
            return true;
        }
    } else if (!levelGiven) {
        error = "--stage needs --level";
    } else if (pilots != 1) {
        // Here pilots is 0 or more than 1; the one message covers both.
        error = "a flight needs one of --autopilot, --human-pilot SEED and --input FILE";
    } else if (options.frames) {
        // A headless flight ends by its own time limit. The test is whether the optional is set,
        // so even `--frames 0` is refused.
        error = "--frames does not go with --stage; use --max-seconds";
    } else {
        return true;
    }
    // Reached from the branches that set `error`; the good ones have returned true.
    return false;
}

// Flags without a value.
struct Switch {
    const char* flag;
    // A pointer to member, so that one loop can set the bool of whichever flag matched. A new
    // switch needs only a field and a row in kSwitches.
    bool AppOptions::*field;
};
constexpr Switch kSwitches[] = {
    {"--help", &AppOptions::help},
    {"-h", &AppOptions::help},
    {"--version", &AppOptions::version},
    {"--headless", &AppOptions::headless},
    {"--fps", &AppOptions::fps},
    {"--verbose", &AppOptions::verbose},
    {"--fullscreen", &AppOptions::fullScreen},
    {"--autopilot", &AppOptions::autopilot},
    {"--tutorial", &AppOptions::tutorial},
};

// Flags whose value names a file or a folder, and what an empty value lacks.
struct NameFlag {
    const char* flag;
    // Ends the message for an empty value: "--data-dir needs a folder".
    const char* needs;
    std::string AppOptions::*field;
};
constexpr NameFlag kNameFlags[] = {
    {"--data-dir", "a folder", &AppOptions::dataDir},          {"--screenshot", "a file name", &AppOptions::screenshot},
    {"--frame-times", "a file name", &AppOptions::frameTimes}, {"--input", "a file", &AppOptions::inputFile},
    {"--replay", "a file", &AppOptions::replayFile},
};

// Which flags of a flight were given, for the checks of the whole line.
struct Given {
    // Set only once the value was accepted; CheckTogether and CheckFlight read them.
    bool level = false;
    bool seconds = false;
};

// Reads the value of the flag `arg` into `options`; false with `error` set when it does not fit.
bool ReadValue(const std::string& arg, const std::string& value, AppOptions& options, Given& given,
               std::string& error) {
    // The flags that name something share one rule, not empty, and are done here; whether the file
    // exists is not looked at. A flag given twice keeps its last value.
    for (const NameFlag& name : kNameFlags) {
        if (arg != name.flag) continue;
        if (value.empty()) {
            error = arg + " needs " + name.needs;
            return false;
        }
        options.*name.field = value;
        return true;
    }
    std::uint64_t n = 0;
    if (arg == "--frames") {
        if (!ParseCount(value, n)) {
            error = "--frames needs a whole number, not \"" + value + "\"";
            return false;
        }
        options.frames = n;
    } else if (arg == "--window") {
        std::pair<int, int> size;
        if (!ParseWindowSize(value, size)) {
            error = "--window needs WIDTHxHEIGHT in pixels, from " + std::to_string(WindowPlace::kMinWidth) + "x" +
                    std::to_string(WindowPlace::kMinHeight) + " to " + std::to_string(WindowPlace::kMaxSide) + "x" +
                    std::to_string(WindowPlace::kMaxSide) + ", not \"" + value + "\"";
            return false;
        }
        options.windowSize = size;
    } else if (arg == "--stage") {
        // The optional is stored straight away, and an empty one means the name is unknown.
        options.stage = StageNamed(value);
        if (!options.stage) {
            error = "--stage needs moon, mars, space or saturn, not \"" + value + "\"";
            return false;
        }
    } else if (arg == "--human-pilot") {
        // The range is checked on the 64-bit number before the cast; otherwise 4294967296 would
        // wrap round to seed 0.
        if (!ParseCount(value, n) || n > 0xFFFFFFFFu) {
            error = "--human-pilot needs a seed, a whole number 0..4294967295, not \"" + value + "\"";
            return false;
        }
        options.humanPilot = static_cast<std::uint32_t>(n);
    } else if (arg == "--level") {
        // Checked before the cast to int, so a huge number is refused instead of being cut down to
        // some valid level.
        if (!ParseCount(value, n) || n > 39) {
            error = "--level needs a level index 0..39, not \"" + value + "\"";
            return false;
        }
        options.level = static_cast<int>(n);
        // What is left by elimination. A flag added to TakesValue without a branch of its own
        // above would be read here as a number of seconds.
        given.level = true;
    } else {  // --max-seconds
        if (!ParseSeconds(value, options.maxSeconds)) {
            error = "--max-seconds needs a number of seconds above 0 and at most " + std::to_string(kMaxDay) +
                    ", not \"" + value + "\"";
            return false;
        }
        // A time above 0 can still come to no frames at all, which would be a flight without a
        // single step.
        if (FlightFrames(options.maxSeconds) == 0) {
            error = "--max-seconds " + value + " is shorter than one frame (1/60 s)";
            return false;
        }
        given.seconds = true;
    }
    return true;
}

// Must name the same flags as ReadValue handles. It is asked before the value is fetched, so an
// unknown flag at the end of the line is reported as unknown and not as lacking a value.
bool TakesValue(const std::string& arg) {
    for (const NameFlag& name : kNameFlags) {
        if (arg == name.flag) return true;
    }
    return arg == "--frames" || arg == "--window" || arg == "--stage" || arg == "--level" || arg == "--max-seconds" ||
           arg == "--human-pilot";
}

// The flags that only make sense together, or not at all together.
bool CheckTogether(const AppOptions& options, const Given& given, std::string& error) {
    if (!options.screenshot.empty() && options.headless) {
        error = "--screenshot needs the window; leave out --headless";
        return false;
    }
    if ((options.windowSize || options.fullScreen) && options.headless) {
        error = "--window and --fullscreen need the window; leave out --headless";
        return false;
    }
    if (!options.frameTimes.empty() && options.headless) {
        error = "--frame-times needs the window; leave out --headless";
        return false;
    }
    // The picture is taken after the last frame, so the run needs a known end. With the headless
    // case refused above, a screenshot means a window and a frame count.
    if (!options.screenshot.empty() && !options.frames) {
        error = "--screenshot needs --frames N: the number of frames to run before the picture";
        return false;
    }
    if (options.tutorial && options.stage) {
        error = "--tutorial does not go with --stage";
        return false;
    }
    // A replay is settled entirely in this block and returns before CheckFlight, whose demand for
    // --stage would not fit it.
    if (!options.replayFile.empty()) {
        // The replay names its level and flies it as it was flown.
        if (options.stage || given.level || given.seconds || options.autopilot || !options.inputFile.empty() ||
            options.tutorial) {
            error = "--replay FILE goes with none of --stage, --level, --autopilot, --input, --max-seconds, --tutorial";
            return false;
        }
        // In the window a frame count may still cut the replay short.
        if (options.headless && options.frames) {
            error = "--frames does not go with a headless --replay: it flies as long as the replay";
            return false;
        }
        return true;
    }
    // Must come before the headless test below, which takes a set stage as a run that ends by
    // itself.
    if (!CheckFlight(options, given.level, given.seconds, error)) return false;
    if (options.headless && !options.frames && !options.stage) {
        // Headless, nothing would ever end the run.
        error = "--headless needs --frames N, or a flight: --stage S --level N, or --replay FILE";
        return false;
    }
    return true;
}

}  // namespace

// For `--stage moon --level 3 --autopilot`, the loop stops at words 0, 2 and 4: the first two take
// the word after them, the last is a switch. CheckFlight then finds a stage, a level and one
// pilot, and the line is good with or without --headless. A bad word fails the line even when
// --help stands beside it, since the loop runs to its end first.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    Given given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto flag =
            std::find_if(std::begin(kSwitches), std::end(kSwitches), [&](const Switch& s) { return arg == s.flag; });
        if (flag != std::end(kSwitches)) {
            options.*flag->field = true;
        } else if (!TakesValue(arg)) {
            error = "unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        } else if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            // The next word is the value whatever it looks like: `--screenshot --fps` names a file
            // "--fps" and does not turn the overlay on. Stepping `i` here keeps the loop from
            // reading the value as a flag.
            return std::nullopt;
        } else if (!ReadValue(arg, args[++i], options, given, error)) {
            return std::nullopt;
        }
    }
    // Asked for the help or the version, nothing else is checked: the headless runner implies
    // --headless, and `retroburn-headless --help` must still answer.
    if (options.help || options.version) return options;
    if (!CheckTogether(options, given, error)) return std::nullopt;
    return options;
}

}  // namespace rb
