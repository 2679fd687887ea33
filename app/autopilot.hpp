#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace rb {

class AutopilotRoute;
class Component;
class GameObject;
class Rocket;

// Flies the rocket of the running game scene through its on-screen control flags, from what the
// scene shows: the platform to land on, a rock to fetch with the rocket's box, the level's route
// for the autopilot, and the hazards (black holes, deadly walls, meteorites) to keep away from.
// Call Drive once before every frame.
class Autopilot {
public:
    // What the pilot takes the rocket and the platform to be doing.
    struct Sight {
        Vec2 position;      // of the hull's origin, world units
        Vec2 velocity;      // of the hull, world units per second
        float tilt = 0.0f;  // degrees, counter-clockwise
        float spin = 0.0f;  // radians per second, counter-clockwise
        Vec2 platform;      // the landing platform's position; zero without one
        Vec2 platformVelocity;
    };
    // The scene as it is now; nothing without a live rocket.
    static std::optional<Sight> Look();

    // Flies by `sight` when given, else by the scene as it is.
    void Drive(const Sight* sight = nullptr);

private:
    struct Goal {
        Vec2 position;           // where the hull's origin should go
        Vec2 velocity;           // the velocity of what it meets there
        bool touchdown = false;  // descend onto it slowly instead of stopping at it
        // A platform sliding sideways: the rocket waits over the middle of its travel and drops
        // only when the platform will be under it.
        bool sliding = false;
        float arrivingX = 0.0f;  // where the platform will be when a drop from the wait lands
        float cruise = -1e9f;    // least height of the way there, over the hazards in between
        float tolerance = 0.5f;  // how far off to the side a touchdown may start
    };

    // What a level holds that stays put: found once per level, not searched for every frame.
    struct Level {
        Ref<GameObject> rocket;  // the level's rocket: another one means another level
        Ref<AutopilotRoute> route;
        std::vector<Ref<Component>> walls;  // black holes first, then deadly walls, in scene order
    };

    // The lists of the level the rocket flies in, made anew when it is another level.
    void Survey(Rocket& rocket);
    Goal ChooseGoal(Rocket& rocket, const Sight& sight);
    // The height that clears every wall and black hole on the straight way from `from` to `to`.
    float CruiseHeight(Vec2 from, Vec2 to, float clearance) const;
    // A velocity away from walls, black holes and the paths of meteorites near the rocket.
    Vec2 Avoidance(Vec2 position, Vec2 velocity) const;
    // The rocket and all it carries: what thrust and turning act on.
    struct Assembly {
        float mass = 0.0f;     // kg
        Vec2 centre;           // the centre of mass, world units
        float inertia = 0.0f;  // about the centre of mass, kg m^2
    };
    // Nothing when nothing of it has mass.
    static std::optional<Assembly> AssemblyOf(const GameObject& hull);
    // Where to be: above a touchdown point until lined up with it, then down onto it (which
    // decides `descending`).
    Vec2 Target(const Goal& goal, Vec2 p, float relativeX, float tilt);
    // The velocity to have on the way to `target`, `height` above the goal.
    Vec2 DesiredVelocity(const Goal& goal, Vec2 p, Vec2 target, float drift, float height) const;
    // Fires a side thruster now and then to bring the tilt to `wantedTilt` (degrees): a side
    // thruster pushes the engine part sideways below the centre of mass.
    void Turn(Rocket& rocket, const Assembly& assembly, float wantedTilt, float tilt, float spin);
    void Steer(Rocket& rocket, const Sight& sight, const Goal& goal);

    Level level;

    std::size_t nextWaypoint = 0;
    bool routeDone = false;
    bool descending = false;  // lined up over a touchdown point and going down
    float slideMin = 0.0f;    // the sideways range seen so far of a sliding platform
    float slideMax = 0.0f;
    bool slideSeen = false;
    float thrustCarry = 0.0f;  // owed fraction of a main engine step
    float turnCarry = 0.0f;    // owed fraction of a side thruster step
};

}  // namespace rb
