#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "flight/replay.hpp"
#include "foundation/user_input.hpp"
#include "platform/core/component.hpp"
#include "platform/core/per_run.hpp"
#include "platform/core/ref.hpp"

namespace rb {

// Keeps every flight of the game scene as a replay, or flies one again, or lets the autopilot show
// how the level is flown. It seeds the gameplay stream when the scene is created, so a flight
// depends only on its level file, its seed and the control flags of its physics steps. A kept
// flight is written to "replays/last.replay" in the data directory when it is decided, and a won
// one also to the level's best replay when it beats the landing kept there.
class FlightRecorder : public Behaviour<FlightRecorder> {
public:
    static Ref<FlightRecorder> Instance;

    enum class Mode {
        record,  // the player flies; the flight is kept
        replay,  // a replay flies; the player's keys are ignored
        demo,    // the autopilot flies ("Show me"); nothing of the flight is kept
    };
    struct Data {
        std::uint64_t levelHash = 0;  // of the level file flown, as it is now
    } data;

    // Where a replay or a demonstration goes back to at its end or on the back key.
    enum class Return {
        menu,        // the main menu (watched from the stage panel, or a replay from the command line)
        winPanel,    // the win panel of the level, shown again over the replay's last frame
        freshStart,  // the level from its start, flown by the player
    };

    // The next game scene flies `replay` and then goes back to `back`.
    static void ReplayNext(Replay replay, Return back);
    // The next game scene is flown by the autopilot and then starts again for the player.
    static void DemoNext();
    // What flies a demonstration: made anew for each one, then called before every physics step
    // of the rocket to set its on-screen control flags. The executables set it to their autopilot.
    using DemoPilot = std::function<std::function<void()>()>;
    static void SetDemoPilot(DemoPilot make);

    // The replay files in the data directory `dataDir`.
    static std::filesystem::path BestPath(const std::filesystem::path& dataDir, Stage stage, int level);
    static std::filesystem::path LastPath(const std::filesystem::path& dataDir);
    // The hash of a level's file as the game has it now.
    using LevelHashOf = std::function<std::uint64_t(Stage stage, int level)>;
    // The replay at `path`, or why it cannot be flown here: damage, another game version, or
    // another file of its level than `levelHash` gives. Nothing when nothing is there; `error`
    // names the file and the problem.
    static std::optional<Replay> Load(const std::filesystem::path& path, const LevelHashOf& levelHash,
                                      std::string& error);
    // The same for one of the game's own replays, which this run may still be writing: waits for
    // the data directory's writes first. A damaged one is set aside as a damaged save file is
    // (an error line, "moon-3.replay.unreadable-" and the UTC time) and reads as nothing.
    static std::optional<Replay> LoadKept(const std::filesystem::path& path, const LevelHashOf& levelHash,
                                          std::string& error);
    // Why `replay` cannot be flown by this game on a level file of hash `levelHash`, or an empty text.
    static std::string Refusal(const Replay& replay, std::uint64_t levelHash);

    Mode CurrentMode() const { return mode; }
    // The flight counts: it scores, unlocks, posts and saves. False in a replay or a demonstration.
    bool Keeps() const { return mode == Mode::record; }
    // The flags the rocket flies this physics step, given those the player holds after every input
    // path; `pose` is the hull's at the start of the step.
    UserInput Step(UserInput held, const RocketPose& pose);
    // The level was decided: a kept flight is written; a replay or demonstration goes back after
    // a moment to see the end.
    void FlightDecided(Replay::Outcome outcome, float points, int fuel);
    // Leaves a replay or demonstration now (the back key).
    void GoBack();
    // The flight so far.
    const Replay& Recording() const { return recording; }
    // The flight as it was flown: the replay that flies, or the one recorded.
    const Replay& Flown() const { return mode == Mode::replay ? playing : recording; }
    // A replay or demonstration is on its way back (the win panel of a watched replay is shown again).
    bool WentBack() const { return leaving; }

protected:
    void OnCreate() override;

private:
    struct Request {
        Mode mode = Mode::record;
        Replay replay;
        Return back = Return::menu;
    };
    static PerRun<std::optional<Request>> pending;
    static PerRun<DemoPilot> demoPilot;

    struct KeptReplay {
        std::optional<Replay> replay;
        bool mayReplace = true;  // false: something is there that could be neither read nor moved aside
    };
    // `replay` when this game can fly it on the level file as it is now; else nothing, and why in `error`.
    static std::optional<Replay> Flyable(Replay replay, const std::filesystem::path& path, const LevelHashOf& levelHash,
                                         std::string& error);
    static KeptReplay ReadKept(const std::filesystem::path& path, const LevelHashOf& levelHash, std::string& error);
    void WriteKept();

    Mode mode = Mode::record;
    Return back = Return::menu;
    Replay recording;
    Replay playing;
    std::function<void()> pilot;
    std::size_t step = 0;
    bool decided = false;  // the level was decided
    bool leaving = false;
};

}  // namespace rb
