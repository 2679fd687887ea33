/*
 * Decides who steers the rocket in a game scene and keeps what was flown. ReplayNext or DemoNext
 * leaves a request that the next OnCreate consumes, and with it the mode, the seed and the level
 * are fixed. Step then passes the flags for one physics step through and records them.
 * FlightDecided ends the flight: the player's own goes to disk through WriteKept, while a replay
 * or demonstration goes back through GoBack after a pause.
 */
#include "flight/flight_recorder.hpp"

#include <stdexcept>

#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "foundation/stage.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/state_file.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/file_writer.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/storage/save_failures.hpp"
#include "ui/game/ui_win_panel_controller.hpp"
#include "ui/menu/scene_transition.hpp"
#include "ui/menu/ui_main_menu_controller.hpp"

namespace rb {

namespace {

constexpr const char* kReplayFolder = "replays";
// Seconds a replay or a demonstration stays on its end before it goes back.
constexpr float kEndPause = 2.0f;

// A replay not written is reported as a failed save is.
void Failed(const std::string& reason) {
    Log::Error(reason);
    SaveFailures::Record(reason);
}

// Like the save files: on the data directory's writer, whole or not at all.
void Write(const std::filesystem::path& path, const Replay& replay) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The callback holds its own copy of `path`, since it may run after this function has
    // returned.
    Engine::Current().files.Write(path, EncodeReplay(replay), [path](const std::string& error) {
        Failed("could not write the replay " + path.string() + ": " + error);
    });
}

}  // namespace

Ref<FlightRecorder> FlightRecorder::Instance;
PerRun<std::optional<FlightRecorder::Request>> FlightRecorder::pending{std::nullopt};
PerRun<FlightRecorder::DemoPilot> FlightRecorder::demoPilot{DemoPilot{}};

void FlightRecorder::ReplayNext(Replay replay, Return back) {
    pending = Request{Mode::replay, std::move(replay), back};
}

void FlightRecorder::DemoNext() { pending = Request{Mode::demo, {}, Return::freshStart}; }

void FlightRecorder::SetDemoPilot(DemoPilot make) { demoPilot = std::move(make); }

std::filesystem::path FlightRecorder::BestPath(const std::filesystem::path& dataDir, Stage stage, int level) {
    // Moon level 3 becomes "replays/moon-3.replay"; the level goes in as the game counts it, from
    // 0.
    return dataDir / kReplayFolder / (std::string(StageDisplayName(stage)) + "-" + std::to_string(level) + ".replay");
}

std::filesystem::path FlightRecorder::LastPath(const std::filesystem::path& dataDir) {
    return dataDir / kReplayFolder / "last.replay";
}

std::optional<Replay> FlightRecorder::Load(const std::filesystem::path& path, const LevelHashOf& levelHash,
                                           std::string& error) {
    // Cleared first, so that a missing file returns nothing with an empty `error`, which is how a
    // caller tells it from an unusable one.
    error.clear();
    const FileRead file = ReadRegularFile(path, kMaxStoreFileBytes);
    if (file.outcome == ReadOutcome::Missing) return std::nullopt;
    if (file.outcome != ReadOutcome::Read) {
        error = path.string() + ": " + file.error;
        return std::nullopt;
    }
    std::optional<Replay> replay = DecodeReplay(file.bytes, path.string(), error);
    return replay ? Flyable(std::move(*replay), path, levelHash, error) : std::nullopt;
}

std::optional<Replay> FlightRecorder::Flyable(Replay replay, const std::filesystem::path& path,
                                              const LevelHashOf& levelHash, std::string& error) {
    // The hash is asked for the stage and level the replay itself names, so a file from any path
    // is checked against its own level.
    const std::string refusal = Refusal(replay, levelHash(replay.stage, replay.level));
    if (refusal.empty()) return replay;
    error = path.string() + ": " + refusal;
    return std::nullopt;
}

std::optional<Replay> FlightRecorder::LoadKept(const std::filesystem::path& path, const LevelHashOf& levelHash,
                                               std::string& error) {
    return ReadKept(path, levelHash, error).replay;
}

FlightRecorder::KeptReplay FlightRecorder::ReadKept(const std::filesystem::path& path, const LevelHashOf& levelHash,
                                                    std::string& error) {
    // An earlier flight's write to this path may still be queued; reading before it ends would
    // give the older best landing.
    Engine::Current().files.WaitFor(path);
    error.clear();
    KeptReplay kept;
    // Damaged like a save file, it is set aside like one: the game's own file, not the player's pick.
    const StateRead read = ReadStateFile(path, "replay", [&kept, &path](const std::string& bytes) {
        std::string damage;
        kept.replay = DecodeReplay(bytes, path.filename().string(), damage);
        // Throwing is how this reader tells ReadStateFile that the bytes are damaged.
        if (!kept.replay) throw std::runtime_error(damage);
    });
    kept.mayReplace = read != StateRead::stuck;
    // A refusal empties the replay but leaves `mayReplace` as it was, so an outdated best landing
    // can still give way to a new one.
    if (kept.replay) kept.replay = Flyable(std::move(*kept.replay), path, levelHash, error);
    return kept;
}

std::string FlightRecorder::Refusal(const Replay& replay, std::uint64_t levelHash) {
    if (replay.gameVersion != GameBuild()) {
        // "1.2+ab" has its '+' at 3, which leaves "1.2"; without a '+' the whole text is kept. Any
        // difference in the build refuses the replay, and the version only chooses the message.
        const std::string_view version = std::string_view(replay.gameVersion).substr(0, replay.gameVersion.find('+'));
        if (version != RETROBURN_VERSION) {
            return "recorded by version " + std::string(version) + " of the game, this is version " RETROBURN_VERSION;
        }
        return "recorded by another build of the game (" + replay.gameVersion + ", this is " +
               std::string(GameBuild()) + "): its steps would not fly the same here";
    }
    if (replay.levelHash != levelHash) {
        return "recorded on another file of " + std::string(StageDisplayName(replay.stage)) + " level " +
               std::to_string(replay.level) + " than the one the game has now";
    }
    return {};
}

void FlightRecorder::OnCreate() {
    // Leaving here keeps the pending request untouched for the recorder that holds the instance.
    if (!TakeInstance(Instance, *this)) return;
    Engine& engine = Engine::Current();
    std::optional<Request> request = std::move(pending.Get());
    // A moved-from optional still holds a value, so without this reset the next scene would find a
    // hollow request and not record the player.
    pending = std::nullopt;
    if (request) {
        mode = request->mode;
        back = request->back;
        playing = std::move(request->replay);
    }
    recording.gameVersion = GameBuild();
    // A replay brings its own stage, level, zoom and seed; a demonstration takes them from the
    // preferences and the engine, as the player's flight does.
    if (mode == Mode::replay) {
        recording.stage = playing.stage;
        recording.level = playing.level;
        recording.cameraZoom = playing.cameraZoom;
        recording.seed = playing.seed;
    } else {
        recording.stage = static_cast<Stage>(PlayerPrefs::GetInt(Constants::PlayerPref_stage));
        recording.level = SelectedLevel();
        recording.cameraZoom = PlayerPrefs::GetInt(Constants::PlayerPref_cameraZoomLevel);
        recording.seed = engine.GameplaySeed();
    }
    recording.levelHash = data.levelHash;
    // Every flight draws its meteorites and camera shake from the start of its own seed, in a
    // physics world of its own.
    engine.random.Seed(recording.seed);
    if (!engine.System<PhysicsWorld>().StartOver()) {
        Log::Warning("bodies outlive the last scene: this flight may not fly the same again");
    }
    // The first call fetches the factory, the second runs it. With no factory set `pilot` stays
    // empty, and Step passes the held flags through.
    if (mode == Mode::demo && demoPilot.Get()) pilot = demoPilot.Get()();
}

UserInput FlightRecorder::Step(UserInput held, const RocketPose& pose) {
    if (mode == Mode::demo && pilot) {
        if (Rocket* rocket = Rocket::Instance.Get()) {
            // The pilot writes its flags into the rocket, so they are read back only after the
            // call.
            pilot();
            held = rocket->UserInput;
        }
    } else if (mode == Mode::replay) {
        // Once the recorded steps run out, the rocket gets default flags for the rest of the
        // flight.
        held = step < playing.steps.size() ? playing.steps[step] : UserInput{};
    }
    // No replay holds more steps: past them the flight goes on unrecorded, and is not kept.
    if (step < kMaxReplaySteps) {
        // Poses are taken at steps 0, kPoseEvery, 2 * kPoseEvery and so on, so pose i belongs to
        // step i * kPoseEvery. Ghost relies on this spacing.
        if (step % Replay::kPoseEvery == 0) recording.poses.push_back(pose);
        recording.steps.push_back(held);
    }
    // Counting goes on past the limit, which is how WriteKept notices an overlong flight; one of
    // exactly kMaxReplaySteps steps is complete and still kept.
    ++step;
    return held;
}

void FlightRecorder::FlightDecided(Replay::Outcome outcome, float points, int fuel) {
    // The first decision stands: a later one changes neither the outcome nor the files.
    if (decided) return;
    decided = true;
    recording.outcome = outcome;
    recording.points = points;
    recording.fuel = fuel;
    if (Keeps()) {
        WriteKept();
        return;
    }
    Invoke("GoBack", kEndPause, [this] { GoBack(); });
}

void FlightRecorder::WriteKept() {
    if (step > kMaxReplaySteps) {
        Failed("did not keep the flight as a replay: its " + std::to_string(step) +
               " physics steps are more than the " + std::to_string(kMaxReplaySteps) + " a replay holds");
        return;
    }
    const std::filesystem::path& dataDir = Engine::Current().DataDir();
    // Lost flights are written here too; only a won one goes on to the comparison with the best
    // landing.
    Write(LastPath(dataDir), recording);
    if (recording.outcome != Replay::Outcome::won) return;
    const std::filesystem::path bestPath = BestPath(dataDir, recording.stage, recording.level);
    std::string error;
    // The best replay at this path belongs to the level just flown, so the hash already recorded
    // serves for whatever stage and level is asked.
    const KeptReplay best = ReadKept(
        bestPath, [this](Stage, int) { return recording.levelHash; }, error);
    if (!best.mayReplace) {
        Failed("did not write the replay " + bestPath.string() +
               ": it holds a replay that could not be read and is kept as it is");
        return;
    }
    // A best replay this game cannot fly any more (another version or level file) is no landing to
    // beat; a damaged one was set aside.
    if (!error.empty()) Log::Warning(error + "; the new landing replaces it");
    if (IsBetterLanding(recording, best.replay)) Write(bestPath, recording);
}

void FlightRecorder::GoBack() {
    // The back key can come during the end pause; the delayed call then finds `leaving` set and
    // does not start a second transition.
    if (Keeps() || leaving) return;
    leaving = true;
    // Leaving from a paused game would otherwise carry its stopped clock into what comes next.
    Time::SetTimeScale(1.0f);
    switch (back) {
        case Return::menu:
            UIMainMenuController::ReopenLevelOnStart();
            SceneTransition::StartTransition(Constants::Scene_MainMenu);
            break;
        case Return::freshStart: SceneTransition::StartTransition(Constants::Scene_Game); break;
        case Return::winPanel:
            // This way back loads no scene, so the rocket is still there and has to be held still
            // under the panel.
            if (Rocket* rocket = Rocket::Instance.Get()) rocket->Freeze();
            if (UIWinPanelController* panel = UIWinPanelController::Instance.Get())
                panel->EnableWinpanel(playing.points, false);
            break;
    }
}

}  // namespace rb
