#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flight/meteorit_spawner.hpp"
#include "flight/platform_lin_movement.hpp"
#include "flight/platform_rot_movement.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

class GameObject;

// Where the rocket of a level starts and what it carries.
struct RocketStart {
    Vec2 position;
    float rotation = 0.0f;  // degrees
    Vec2 startSpeed;        // world units per second
    float startRotSpeed = 0.0f;
    int fuel = 1000;
    std::optional<Vec2> engineForce;  // none: the rocket template's forces
};

// One object of a level layout, as read from its file.
struct LevelObject {
    std::string name;
    std::string tag;
    Vec2 position;          // world units; relative to the rocket when `attachToRocket`
    float rotation = 0.0f;  // degrees
    BodyType body = BodyType::Static;
    bool attachToRocket = false;  // a child of the rocket, welded to its hull
    std::vector<Collider2D::Data> shapes;
    std::optional<PlatformLinMovement::Data> platformLinMovement;
    std::optional<PlatformRotMovement::Data> platformRotMovement;
    std::optional<MeteoritSpawner::Data> meteoritSpawner;
    bool blackHoleCollision = false;
    bool wallCollision = false;
    bool box = false;
};

// What a level may hold at most. Beyond these a level costs more than its share of a frame at 60
// frames a second (measured, docs/levels.md); a file above any of them is refused, naming it.
struct LevelLimits {
    static constexpr std::size_t kObjects = 200;
    static constexpr std::size_t kShapes = 400;
    static constexpr std::size_t kMovingBodies = 100;  // dynamic or kinematic objects
    static constexpr std::size_t kChainPoints = 1024;  // of all chains together
    static constexpr std::size_t kJoints = 8;          // objects attached to the rocket
    static constexpr std::size_t kMeteoritSpawners = 1;
    // Pairs of a moving shape (or a chain's edge) and a shape of another object whose bounds
    // overlap at the start: each is a contact the first steps must resolve.
    static constexpr std::size_t kStartOverlaps = 200;
};

struct LevelLayout {
    RocketStart rocket;
    std::vector<LevelObject> objects;
    std::vector<Vec2> waypoints;  // a route for the autopilot, in flying order
};

// Reads a level file's text. `fileName` names the file in the error, which gives the file, the
// place in it and the problem: "levels/moon/level03.json: objects[2].shapes[0].radius: ...".
std::optional<LevelLayout> ParseLevel(std::string_view text, const std::string& fileName, std::string& error);

// Builds the layout's objects below `root`: the rocket copied from the "Rocket" template with the
// level's start, then the level's objects, then the autopilot's route.
void BuildLayout(const LevelLayout& layout, GameObject& root);

// Reads and builds the level file at `path` (shown as `fileName`) into `root`; a file that cannot
// be read or is not a valid level leaves `root` empty and writes the error to the debug log.
void LoadLevelInto(const std::string& path, const std::string& fileName, GameObject& root);

}  // namespace rb
