#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stage.hpp"
#include "foundation/user_input.hpp"

namespace rb {

// Where the rocket's hull was at a physics step, for the ghost: world units and degrees.
struct RocketPose {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
};

// A flight as it can be flown again: the level file it was flown on (by hash), the gameplay seed,
// the camera zoom (the view decides when the rocket is outside it) and the control flags of every
// physics step, plus the outcome it had and the hull's pose at every kPoseEvery-th step for the
// ghost. The layout is docs/replays.md.
struct Replay {
    static constexpr std::uint8_t kFormatVersion = 1;
    // Poses are kept at every 6th step (10 a second); the ghost draws between them.
    static constexpr std::uint32_t kPoseEvery = 6;

    enum class Outcome : std::uint8_t { undecided = 0, won = 1, lost = 2 };

    std::string gameVersion;  // GameBuild() of the build that flew it
    Stage stage = Stage::moon;
    int level = 0;  // level index 0..39
    int cameraZoom = 0;
    std::uint64_t levelHash = 0;
    std::uint32_t seed = 0;
    Outcome outcome = Outcome::undecided;
    float points = 0.0f;
    int fuel = 0;
    std::vector<UserInput> steps;   // one entry per physics step of the rocket, from its first
    std::vector<RocketPose> poses;  // at steps 0, kPoseEvery, 2 * kPoseEvery, ...

    // The hull's pose at `step`, between the stored ones; nothing before the first or after the last.
    std::optional<RocketPose> PoseAt(double step) const;
};

// The build of the game a replay is recorded by: the game's version, a '+' and 12 hex digits of a
// hash of the game's sources and of the compiler that built them ("0.1.0+3f2a9c1d4e5b"). A
// flight re-flies bit for bit only on the build that flew it.
std::string_view GameBuild();

// The most steps a replay may hold: a day of physics steps, like the longest headless flight.
constexpr std::uint32_t kMaxReplaySteps = 86400u * 60u;

// The file's bytes.
std::string EncodeReplay(const Replay& replay);

// Reads a replay file's bytes. On damage returns nothing and sets `error` to "<fileName>: byte N:
// <problem>".
std::optional<Replay> DecodeReplay(std::string_view bytes, const std::string& fileName, std::string& error);

// The hash replays keep of a level file: FNV-1a over its bytes, 64 bits.
std::uint64_t LevelFileHash(std::string_view bytes);

// The name the outcome has in a flight's result line: "won", "lost" or "undecided".
const char* OutcomeName(Replay::Outcome outcome);

// True when `candidate` is a better landing than `best` (none: no landing kept yet): won, and more
// points than a kept landing.
bool IsBetterLanding(const Replay& candidate, const std::optional<Replay>& best);

}  // namespace rb
