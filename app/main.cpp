#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"
#include "platform/storage/data_dir_lock.hpp"
#include "platform/storage/save_failures.hpp"
#include "tools/flight_run.hpp"

namespace {

// Exit statuses (listed in --help).
constexpr int kExitFailed = 1;  // a save, the level, the window or the screenshot failed
constexpr int kExitUsage = 2;   // a bad command line or input file
constexpr int kExitBusy = 3;    // another game holds the data directory

// The status of a run that got to its end: failed when any save of the run failed.
int Finished() {
    if (rb::SaveFailures::Count() == 0) return 0;
    std::fprintf(stderr, "retroburn: %d save%s failed in this run; the first: %s\n", rb::SaveFailures::Count(),
                 rb::SaveFailures::Count() == 1 ? "" : "s", rb::SaveFailures::First().c_str());
    return kExitFailed;
}

// The arguments as the shell would take them back: a word with anything but letters, digits and
// -_./=:,+ goes in single quotes, so the printed command can be pasted as it stands.
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& arg : args) {
        const bool plain = !arg.empty() && std::all_of(arg.begin(), arg.end(), [](unsigned char c) {
            return std::isalnum(c) != 0 || std::strchr("-_./=:,+", c) != nullptr;
        });
        if (plain) {
            out += " " + arg;
            continue;
        }
        out += " '";
        for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += "'";
    }
    return out;
}

// Lets a pilot hold the keys after the window has read the player's.
class PilotedBackend : public rb::Backend {
public:
    PilotedBackend(rb::Backend& inner, rb::Pilot& pilot) : inner(inner), pilot(pilot) {}
    bool BeginFrame(rb::Engine& engine) override {
        if (!inner.BeginFrame(engine)) return false;
        pilot.Steer(engine.time.sceneTime, engine.input);
        return true;
    }
    double FrameSeconds() override { return inner.FrameSeconds(); }
    void EndFrame(rb::Engine& engine) override { inner.EndFrame(engine); }

private:
    rb::Backend& inner;
    rb::Pilot& pilot;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = rb::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(rb::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("retroburn %s\n", RETROBURN_VERSION);
        return 0;
    }

    rb::FlightRun flight;
    if (options->stage) {
        flight.stage = *options->stage;
        flight.level = options->level;
        flight.autopilot = options->autopilot;
        flight.maxSeconds = options->maxSeconds;
        if (!options->inputFile.empty()) {
            const std::optional<std::string> text = rb::ReadWholeFile(options->inputFile, error);
            if (!text || !error.empty()) {
                std::fprintf(stderr, "retroburn: %s: %s\n", options->inputFile.c_str(),
                             error.empty() ? "no such file" : error.c_str());
                return kExitUsage;
            }
            const auto script = rb::ParseInputScript(*text, options->inputFile, error);
            if (!script) {
                std::fprintf(stderr, "retroburn: %s\n", error.c_str());
                return kExitUsage;
            }
            flight.script = *script;
        }
    }

    // Before anything in the data directory is read: one game at a time may use it.
    const std::filesystem::path dataDir = rb::ResolveDataDir(options->dataDir);
    rb::DataDirLock::Outcome locked{};
    const auto lock = rb::DataDirLock::Acquire(dataDir, locked, error);
    if (locked == rb::DataDirLock::Outcome::Busy) {
        std::fprintf(stderr, "retroburn: %s; only one game at a time may use it\n", error.c_str());
        return kExitBusy;
    }
    if (!lock) std::fprintf(stderr, "retroburn: %s; going on without the lock\n", error.c_str());

    rb::Engine engine({dataDir});
    rb::RegisterContent(engine);
    if (options->stage && options->headless) {
        const rb::FlightResult result = rb::Fly(engine, flight);
        std::printf("%s\n", rb::ResultLine(result).c_str());
        if (!result.error.empty()) {
            std::fprintf(stderr, "retroburn: %s\n", result.error.c_str());
            return kExitFailed;
        }
        return Finished();
    }
    if (options->stage) {
        rb::OpenLevel(engine, *options->stage, options->level);
    } else if (options->tutorial) {
        rb::OpenTutorial(engine);
    } else {
        engine.LoadScene(rb::Constants::Scene_MainMenu);
    }

    if (options->headless) {
        rb::HeadlessBackend backend;
        rb::RunLoop(engine, backend, options->frames);
        return Finished();
    }

    rb::SdlOptions window;
    window.fixedStep = !options->screenshot.empty();
    auto backend = rb::SdlBackend::Open(window, error);
    if (!backend) {
        std::fprintf(stderr, "retroburn: %s; without a screen run it under Xvfb: xvfb-run -a -s \"-screen 0 1280x720x24\" ./play%s\n",
                     error.c_str(), Joined(args).c_str());
        return kExitFailed;
    }
    if (options->autopilot || !flight.script.empty()) {
        rb::Pilot pilot(flight);
        PilotedBackend piloted(*backend, pilot);
        rb::RunLoop(engine, piloted, options->frames);
    } else {
        rb::RunLoop(engine, *backend, options->frames);
    }
    if (!options->screenshot.empty() && !backend->SaveScreenshot(options->screenshot, error)) {
        std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        return kExitFailed;
    }
    return Finished();
}
