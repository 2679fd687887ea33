#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/audio/audio.hpp"
#include "platform/backend/sdl/sdl_audio.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"
#include "presentation/fps_display.hpp"
#include "tools/flight_run.hpp"

namespace {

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
        return 2;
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
                return 2;
            }
            const auto script = rb::ParseInputScript(*text, options->inputFile, error);
            if (!script) {
                std::fprintf(stderr, "retroburn: %s\n", error.c_str());
                return 2;
            }
            flight.script = *script;
        }
    }

    rb::Engine engine({rb::ResolveDataDir(options->dataDir)});
    rb::RegisterContent(engine);
    if (options->stage && options->headless) {
        std::printf("%s\n", rb::ResultLine(rb::Fly(engine, flight)).c_str());
        return 0;
    }
    if (options->stage) {
        rb::OpenLevel(engine, *options->stage, options->level);
    } else {
        engine.LoadScene(rb::Constants::Scene_MainMenu);
    }

    if (options->headless) {
        rb::HeadlessBackend backend;
        rb::RunLoop(engine, backend, options->frames);
        return 0;
    }

    rb::SdlOptions window;
    window.fixedStep = !options->screenshot.empty();
    auto backend = rb::SdlBackend::Open(window, error);
    if (!backend) {
        std::fprintf(stderr, "retroburn: %s; without a screen run it under Xvfb: xvfb-run -a -s \"-screen 0 1280x720x24\" ./play%s\n",
                     error.c_str(), Joined(args).c_str());
        return 1;
    }
    std::string noSound;
    if (auto sound = rb::SdlAudio::Open(noSound)) {
        engine.System<rb::AudioSystem>().UseDevice(std::move(sound));
    } else {
        std::fprintf(stderr, "retroburn: no sound (%s); the game goes on silent\n", noSound.c_str());
    }
    // Kept through every scene; F3 shows and hides it.
    engine.PersistentScene().CreateObject("FPSDisplay").AddComponent<rb::FPSDisplay>().data.shown = options->fps;
    if (options->autopilot || !flight.script.empty()) {
        rb::Pilot pilot(flight);
        PilotedBackend piloted(*backend, pilot);
        rb::RunLoop(engine, piloted, options->frames);
    } else {
        rb::RunLoop(engine, *backend, options->frames);
    }
    // The sound card closes before the window takes SDL down.
    engine.System<rb::AudioSystem>().UseDevice(nullptr);
    if (!options->screenshot.empty() && !backend->SaveScreenshot(options->screenshot, error)) {
        std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
