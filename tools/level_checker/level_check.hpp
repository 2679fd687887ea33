#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/flight_run.hpp"
#include "foundation/stage.hpp"
#include "platform/core/math.hpp"

namespace rb {

class Backend;
class Engine;

// One level to check: its file, and where to draw its flight (empty: nowhere).
struct LevelJob {
    Stage stage = Stage::moon;
    int level = 0;  // level index 0..39
    std::filesystem::path file;
    std::filesystem::path picture;
    int humanSeeds = 0;  // flights of the pilot with a person's limits, one per seed from 0
};

// What a shape of the level is, for the colour of its drawing.
enum class ShapeRole { Solid, Platform, Moving, Deadly, Rock, Rocket };

// A shape of the level as it stands at the start, in world units: the corners of an outline, or
// the points of a chain's line.
struct LevelShape {
    ShapeRole role = ShapeRole::Solid;
    std::vector<Vec2> points;
    bool closed = true;
};

// Where the hull's origin was at the end of a frame, and its speed there (world units per second).
struct PathPoint {
    Vec2 position;
    float speed = 0.0f;
};

struct LevelCheck {
    FlightResult result;
    // The hazards the level uses, in a fixed order: "sliding", "swinging", "meteorites",
    // "black hole", "wall", "rock".
    std::vector<std::string> hazards;
    // What the level file must keep and does not, one sentence each; a file that cannot be read
    // has its error here and is not flown.
    std::vector<std::string> problems;
    std::vector<LevelShape> shapes;
    std::vector<PathPoint> path;
    // The pilot with a person's limits: its flights, how many it won, and the median of their
    // points (a flight not won gives 0).
    int humanFlights = 0;
    int humanWins = 0;
    float humanPoints = 0.0f;
};

// What a level must allow a person.
struct HumanRules {
    static constexpr int kSeeds = 10;  // flights of the pilot with a person's limits
    static constexpr int kWins = 8;    // of them won, at least
    // From the start without a key: nothing topples or crashes for kCalmSeconds on a level without
    // hazards (the ground alone must not tip over a player still finding the keys), for
    // kHandsOffSeconds where a hazard may be what acts first; and no level is won within
    // kIdleSeconds without a key.
    static constexpr double kHandsOffSeconds = 3.0;
    static constexpr double kCalmSeconds = 10.0;
    static constexpr double kIdleSeconds = 15.0;
};

// Geometry limits of the checks, world units.
struct StartRules {
    static constexpr float kTouchGap = 0.05f;        // nearer than this to the rocket counts as touching
    static constexpr float kDeadlyClearance = 2.0f;  // kept between the rocket's start and anything deadly
    static constexpr float kPassRadius = 0.5f;       // half the hull's width: the narrowest way it fits through
    static constexpr float kRockReach = 3.5f;        // from the hull's origin to a rock its box can pick up
    static constexpr float kCell = 0.25f;            // the grid the way to a rock is searched on
};

// The screens a start must be fair on, in pixels: with the movement buttons shown, neither the
// rocket nor the landing platform starts under an on-screen control there.
struct ScreenRules {
    struct Size {
        int width;
        int height;
    };
    static constexpr Size kScreens[] = {{1280, 720}, {800, 480}};
};

// Checks what a level must keep that its reader cannot see, on the level just built in `engine`
// before any physics step: the rocket starts clear of everything, there is exactly one landing
// platform, every rock can be reached, nothing deadly comes near the start. Also gives the
// hazards the level uses and its shapes.
void CheckStart(Engine& engine, LevelCheck& check);

// Lays the level just built in `engine` out on each screen of ScreenRules, one frame with time
// standing still each, and checks that neither the rocket nor the platform lies under a control
// of the interface shown at the start (the movement buttons shown, as for touch).
void CheckScreens(Engine& engine, Backend& still, LevelCheck& check);

// Reads the job's level file, builds it in a fresh engine over a temporary data folder, checks its
// start and flies it with the autopilot, recording the path.
LevelCheck CheckLevel(const LevelJob& job);

// "moon 7 (moon/level06.json)": the game shows the index plus one.
std::string LevelTitle(Stage stage, int level);

}  // namespace rb
