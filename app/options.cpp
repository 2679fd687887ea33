#include "app/options.hpp"

#include <charconv>

namespace rb {

namespace {

bool ParseCount(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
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
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    if (!options.screenshot.empty() && options.headless) {
        error = "--screenshot needs the window; leave out --headless";
        return std::nullopt;
    }
    if (!options.screenshot.empty() && !options.frames) {
        error = "--screenshot needs --frames N: the number of frames to run before the picture";
        return std::nullopt;
    }
    return options;
}

std::string UsageText() {
    return "usage: retroburn [options]\n"
           "\n"
           "  --help            show this text and quit\n"
           "  --version         show the version and quit\n"
           "  --data-dir DIR    keep preferences and save files in DIR\n"
           "                    (default: $RETROBURN_DATA_DIR, else $XDG_DATA_HOME/retroburn,\n"
           "                    else ~/.local/share/retroburn)\n"
           "  --headless        run without a window, 1/60 s per frame, as fast as possible\n"
           "  --frames N        run N frames, then quit\n"
           "  --screenshot FILE after the last frame, write it to FILE as PNG (needs --frames;\n"
           "                    every frame then advances the game by exactly 1/60 s)\n"
           "\n"
           "Keys: arrows steer, Escape goes back, F11 switches full screen.\n";
}

}  // namespace rb
