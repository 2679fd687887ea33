#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flight/replay.hpp"
#include "foundation/stage.hpp"
#include "platform/backend/backend.hpp"

namespace rb {

class Autopilot;
class HumanPilot;
class Engine;
class Rocket;
struct InputState;

// One span of an input script: the keys held from `from` (included) to `to` (excluded), in
// seconds of game time since the level was loaded.
struct InputSpan {
    double from = 0.0;
    double to = 0.0;
    bool up = false;
    bool left = false;
    bool right = false;
};

// Reads an input script: one span a line, "FROM TO KEYS" with KEYS made of U, L and R ("UL");
// '#' starts a comment that runs to the end of its line, and blank lines are skipped. On a bad line returns nothing and sets
// `error` to "<fileName>:<line>: <problem>".
std::optional<std::vector<InputSpan>> ParseInputScript(std::string_view text, const std::string& fileName,
                                                       std::string& error);

// The longest flight a run may ask for, seconds of game time: a day, far beyond any level and
// small enough for its frame count to be exact.
constexpr double kMaxFlightSeconds = 86400.0;

// The frames of 1/60 s that a flight of `maxSeconds` runs at most; 0 for a time that flies no
// frame or lies outside 0..kMaxFlightSeconds.
std::uint64_t FlightFrames(double maxSeconds);

struct FlightRun {
    Stage stage = Stage::moon;
    int level = 0;           // level index 0..39
    bool autopilot = false;  // else the script flies, or the replay
    std::vector<InputSpan> script;
    double maxSeconds = 120.0;     // game time after which the run ends undecided
    std::optional<Replay> replay;  // set: flies this replay's steps, with its seed and zoom
    // Set: the autopilot with a person's limits flies, its misjudgements drawn from this seed.
    std::optional<std::uint32_t> humanPilot;
};

struct FlightResult {
    Stage stage = Stage::moon;
    int level = 0;
    std::string outcome = "undecided";  // "won", "lost", "undecided" or "interrupted" (by a signal)
    double seconds = 0.0;               // game time since the level was loaded, at the outcome
    int fuel = 0;
    float points = 0.0f;
    std::string error;  // why the flight could not be flown or saved; empty when all went well
};

// Starts the game the way the menu would (the start-up's first-run set-up, frame pacing and
// unlocking), writes "Stage" and "Level" to the preferences and saves them, as a stage panel does,
// and loads "Game" at the next frame. The run never turns into the tutorial; the stored
// "Tutorial" key is left for the first visit through the menu.
void OpenLevel(Engine& engine, Stage stage, int level);

// The same start-up, then "Game" as the tutorial: "Tutorial" = 1, saved.
void OpenTutorial(Engine& engine);

// Holds the controls of a flight before each frame: the autopilot's on-screen controls, or the actions
// the script holds at that time.
class Pilot {
public:
    explicit Pilot(const FlightRun& run);
    ~Pilot();
    // `secondsSinceLoad`: game time since the level was loaded (0 in the frame that loads it).
    void Steer(double secondsSinceLoad, InputState& input);

private:
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<HumanPilot> humanPilot;
    // The script is swept once per load of the level rather than searched every frame: its spans
    // by start time, the first not yet begun, and those begun and not yet ended.
    std::vector<const InputSpan*> byStart;
    std::size_t nextToBegin = 0;
    std::vector<const InputSpan*> holding;
    double sweptTo = 0.0;  // seconds; an earlier time means the level was loaded again
};

// Lets a pilot hold the keys of every frame after `inner` (the window) has read the player's.
class PilotedBackend : public Backend {
public:
    PilotedBackend(Backend& inner, Pilot& pilot) : inner(inner), pilot(pilot) {}
    bool BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override { inner.EndFrame(engine); }

private:
    Backend& inner;
    Pilot& pilot;
};

// Called after every frame of a flight in which the level's rocket exists, with the game time
// since the level was loaded.
using FlightWatch = std::function<void(const Rocket& rocket, double seconds)>;

// Flies one level headless in `engine`, whose content is registered: opens the level and runs
// frames of 1/60 s until the level is decided or `maxSeconds` have passed (a replay: as many
// frames as it has steps). A level that sets up
// no rocket, or a save that fails, is named in `error`.
FlightResult Fly(Engine& engine, const FlightRun& run, const FlightWatch& watch = {});

// The result as one JSON line: {"stage": "moon", "level": 3, "outcome": "won", ...}, ending with
// "error": "..." when the flight has one.
std::string ResultLine(const FlightResult& result);

}  // namespace rb
