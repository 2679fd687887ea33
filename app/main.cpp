// The game in a window. A headless run is handed to the headless runner beside this executable,
// which has no window backend, so no SDL library is loaded into it.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/launch.hpp"
#include "content/art/art.hpp"
#include "platform/audio/audio.hpp"
#include "platform/backend/frame_times_file.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/backend/sdl/sdl_input_names.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/controls.hpp"
#include "platform/storage/data_dir.hpp"
#include "presentation/fps_display.hpp"

namespace {

constexpr const char* kHeadlessRunner = "retroburn-headless";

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

// Replaces this process with the headless runner, given the same arguments; returns only when
// that fails.
int HandToHeadlessRunner(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string runner = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / kHeadlessRunner;
    argv[0] = const_cast<char*>(runner.c_str());
    execv(runner.c_str(), argv);
    std::fprintf(stderr, "retroburn: cannot start the headless runner %s: %s\n", runner.c_str(), std::strerror(errno));
    return rb::kExitFailed;
}

int RunWindow(rb::Engine& engine, const rb::Launch& launch) {
    const rb::AppOptions& options = launch.options;
    std::string error;
    rb::SdlOptions window;
    window.fixedStep = !options.screenshot.empty();
    std::string iconError;
    window.icon = rb::art::WindowIconPixels(rb::AssetDir() / rb::art::kBakedDir, iconError);
    if (!iconError.empty()) rb::Log::Error(iconError + "; the picture is painted anew");
    window.iconSize = rb::art::kWindowIconPixels;
    // A screenshot is taken at the same size on every run, and leaves the remembered place alone.
    const bool remember = options.screenshot.empty();
    const std::filesystem::path placeFile = engine.DataDir() / rb::kWindowPlaceFileName;
    if (remember) window.place = rb::ReadWindowPlace(placeFile);
    // The command line wins over what the window remembers.
    if (options.windowSize) {
        window.place.width = options.windowSize->first;
        window.place.height = options.windowSize->second;
        window.place.fullScreen = false;
    }
    if (options.fullScreen) window.place.fullScreen = true;
    std::unique_ptr<rb::FrameTimesFile> frameTimes;
    if (!options.frameTimes.empty()) {
        frameTimes = rb::FrameTimesFile::Open(options.frameTimes, error);
        if (!frameTimes) {
            std::fprintf(stderr, "retroburn: %s\n", error.c_str());
            return rb::kExitFailed;
        }
        window.frameTimes = frameTimes.get();
    }
    // What the first picture painted on the processor the last time is painted again as SDL starts.
    const std::filesystem::path firstPictureFile = engine.DataDir() / rb::kFirstPictureFileName;
    window.paintAhead = rb::ReadFirstPicture(firstPictureFile.string());
    window.pictureAt = [&engine](const std::string& path) {
        return engine.resources.HasPicture(path) ? engine.resources.LoadPicture(path) : nullptr;
    };
    window.sound = true;
    window.afterFirstPicture = [&engine] { engine.System<rb::AudioSystem>().GetEffectsReady(); };
    // What the window shows first is painted meanwhile on a thread of its own.
    rb::art::PaintPicturesAhead(engine, !options.stage);
    auto backend = rb::SdlBackend::Open(window, error);
    if (!backend) {
        // The hint helps only where there is no screen; a missing font or a failed window is said as it is.
        if (error.starts_with(rb::SdlBackend::kNoDisplay)) {
            std::fprintf(stderr,
                         "retroburn: %s; without a screen run it under Xvfb: xvfb-run -a -s \"-screen 0 1280x720x24\" "
                         "./play%s\n",
                         error.c_str(), Joined(launch.args).c_str());
        } else {
            std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        }
        return rb::kExitFailed;
    }
    engine.System<rb::Controls>().Load(rb::SdlKnowsInputName);
    std::string noSound;
    if (auto sound = backend->TakeSound(noSound)) {
        engine.System<rb::AudioSystem>().UseDevice(std::move(sound));
    } else {
        std::fprintf(stderr, "retroburn: no sound (%s); the game goes on silent\n", noSound.c_str());
    }
    // Kept through every scene; F3 shows and hides it.
    engine.PersistentScene().CreateObject("FPSDisplay").AddComponent<rb::FPSDisplay>().data.shown = options.fps;
    if (options.autopilot || options.humanPilot || !launch.flight.script.empty()) {
        rb::Pilot pilot(launch.flight);
        rb::PilotedBackend piloted(*backend, pilot);
        rb::RunLoop(engine, piloted, options.frames);
    } else {
        rb::RunLoop(engine, *backend, options.frames);
    }
    // The sound card closes before the window takes SDL down.
    engine.System<rb::AudioSystem>().UseDevice(nullptr);
    if (remember) rb::SaveWindowPlace(placeFile, backend->Place());
    if (const auto work = backend->FirstPictureWork(); remember && work && *work != window.paintAhead)
        rb::SaveFirstPicture(firstPictureFile.string(), *work);
    if (frameTimes && !frameTimes->Close(error)) {
        std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        return rb::kExitFailed;
    }
    if (!options.screenshot.empty() && !backend->SaveScreenshot(options.screenshot, error)) {
        std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        return rb::kExitFailed;
    }
    return rb::Finished(engine);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const auto launch = rb::ReadLaunch(std::vector<std::string>(argv + 1, argv + argc), status);
    if (!launch) return status;
    if (launch->options.headless) return HandToHeadlessRunner(argv);
    return rb::RunGame(*launch, RunWindow);
}
