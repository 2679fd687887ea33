/*
 * Turns a command line into a run of the game and the run into an exit status. ReadLaunch parses
 * the flags and loads any input script or replay before an engine exists, so bad input is refused
 * without touching the data directory's lock. RunGame then finds the assets, takes the lock,
 * builds the engine and either flies a level headless, runs a number of headless frames or hands
 * over to the window. Finished settles the status of its headless runs.
 */
#include "app/launch.hpp"

#include <cstdio>
#include <filesystem>

#include "app/autopilot.hpp"
#include "app/help.hpp"
#include "content/content.hpp"
#include "content/data_files.hpp"
#include "content/levels.hpp"
#include "flight/flight_recorder.hpp"
#include "foundation/constants.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/interruption.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"
#include "platform/storage/data_dir_lock.hpp"
#include "platform/storage/save_failures.hpp"

namespace rb {

namespace {

// Enough for a long data directory's path twice over; the paths come from outside.
constexpr std::size_t kMaxMessageBytes = 1024;

}  // namespace

// The wait comes before the count, so a save that fails during it is still reported. The status of
// a signal goes before that of failed saves: a stopped run with two failed saves prints the line
// about them and still returns the signal's status.
int Finished(Engine& engine) {
    engine.files.Wait();
    if (SaveFailures::Count() > 0) {
        std::fprintf(stderr, "retroburn: %d save%s failed in this run; the first: %s\n", SaveFailures::Count(),
                     SaveFailures::Count() == 1 ? "" : "s", SaveFailures::First().c_str());
    }
    // A run a signal stopped says so as shells expect, whatever else happened.
    if (Interruption::Signal() != 0) return Interruption::ExitStatus();
    return SaveFailures::Count() == 0 ? 0 : kExitFailed;
}

// An empty result means the caller should quit with `status`: kExitUsage for bad input, 0 after
// --help or --version. When a Launch is returned, `status` is left as it was.
std::optional<Launch> ReadLaunch(const std::vector<std::string>& args, int& status) {
    std::string error;
    const auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        status = kExitUsage;
        return std::nullopt;
    }
    if (options->help) {
        std::fputs(UsageText().c_str(), stdout);
        status = 0;
        return std::nullopt;
    }
    if (options->version) {
        std::printf("retroburn %s\n", RETROBURN_VERSION);
        status = 0;
        return std::nullopt;
    }

    Launch launch{args, *options, {}};
    FlightRun& flight = launch.flight;
    if (options->stage) {
        flight.stage = *options->stage;
        flight.level = options->level;
        flight.autopilot = options->autopilot;
        flight.humanPilot = options->humanPilot;
        flight.maxSeconds = options->maxSeconds;
        if (!options->inputFile.empty()) {
            const std::optional<std::string> text = ReadWholeFile(options->inputFile, error);
            // A message in `error` counts as a failure even if text came back, so `error` must
            // still be empty when the file is read.
            if (!text || !error.empty()) {
                std::fprintf(stderr, "retroburn: %s: %s\n", options->inputFile.c_str(),
                             error.empty() ? "no such file" : error.c_str());
                status = kExitUsage;
                return std::nullopt;
            }
            const auto script = ParseInputScript(*text, options->inputFile, error);
            if (!script) {
                std::fprintf(stderr, "retroburn: %s\n", error.c_str());
                status = kExitUsage;
                return std::nullopt;
            }
            flight.script = *script;
        }
    }
    if (!options->replayFile.empty()) {
        std::optional<Replay> replay = FlightRecorder::Load(options->replayFile, CurrentLevelHash, error);
        if (!replay) {
            std::fprintf(stderr, "retroburn: %s\n",
                         error.empty() ? (options->replayFile + ": no such file").c_str() : error.c_str());
            status = kExitUsage;
            return std::nullopt;
        }
        // Stage and level are taken before the move below gives the replay away. They replace
        // those of --stage and --level, since a replay belongs to the level it was flown on.
        flight.stage = replay->stage;
        flight.level = replay->level;
        flight.replay = std::move(replay);
    }
    return launch;
}

int RunGame(const Launch& launch, const WindowRun& window) {
    const AppOptions& options = launch.options;
    Log::SetVerbose(options.verbose);
    std::string error;
    if (!FindAssetDir()) {
        std::fprintf(stderr, "retroburn: %s\n", MissingAssetDirMessage().c_str());
        return kExitFailed;
    }
    // Before anything in the data directory is read: one game at a time may use it.
    const std::filesystem::path dataDir = ResolveDataDir(options.dataDir);
    DataDirLock::Outcome locked{};
    // Declared before the engine and so destroyed after it: the lock object outlives all the
    // engine does, its teardown included. Busy is tested first because it has an exit status of
    // its own.
    const auto lock = DataDirLock::Acquire(dataDir, GameDataFiles(), locked, error);
    if (locked == DataDirLock::Outcome::Busy) {
        std::fprintf(stderr, "retroburn: %s; only one game at a time may use it\n",
                     Printable(error, kMaxMessageBytes).c_str());
        return kExitBusy;
    }
    if (!lock) {
        // Without the lock nothing keeps another game from writing over this one's saves.
        std::fprintf(stderr, "retroburn: %s; the game does not start without the data directory's lock\n",
                     Printable(error, kMaxMessageBytes).c_str());
        return kExitFailed;
    }

    EngineConfig config{dataDir};
    config.cosmetics = !options.headless;
    Engine engine(config);
    RegisterContent(engine);
    // "Show me" on the pause and lose panels: the autopilot flies the level.
    FlightRecorder::SetDemoPilot([] {
        // Each call makes a fresh autopilot. The shared pointer keeps the returned lambda
        // copyable, with its copies driving the same autopilot.
        auto autopilot = std::make_shared<Autopilot>();
        return [autopilot] { autopilot->Drive(); };
    });
    const bool flight = options.stage || launch.flight.replay;
    if (flight && options.headless) {
        const FlightResult result = Fly(engine, launch.flight);
        // The result line goes to standard output even when the flight has an error, which it then
        // carries; the plain message goes to standard error.
        std::printf("%s\n", ResultLine(result).c_str());
        if (!result.error.empty()) {
            std::fprintf(stderr, "retroburn: %s\n", result.error.c_str());
            return kExitFailed;
        }
        return Finished(engine);
    }
    if (launch.flight.replay) {
        // Handed over before the level is opened, so the replay is in place when the scene loads
        // at the next frame. Headless flights have returned above, so this one is for the window.
        FlightRecorder::ReplayNext(*launch.flight.replay, FlightRecorder::Return::menu);
        OpenLevel(engine, launch.flight.stage, launch.flight.level);
    } else if (options.stage) {
        OpenLevel(engine, *options.stage, options.level);
    } else if (options.tutorial) {
        OpenTutorial(engine);
    } else {
        engine.LoadScene(Constants::Scene_MainMenu);
    }
    // Only the menu or the tutorial can be open here, run for the number of frames asked for.
    if (options.headless) {
        HeadlessBackend backend;
        RunLoop(engine, backend, options.frames);
        return Finished(engine);
    }
    return window(engine, launch);
}

}  // namespace rb
