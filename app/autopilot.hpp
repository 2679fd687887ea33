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
    // How briskly it steers: quick for the frame-by-frame hands of the autopilot, gentler for
    // hands that see late and turn the hull in taps.
    struct Style {
        float turnLead = 1.25f;     // seconds its present tilt is carried on in judging its drift
        float velocityGain = 0.9f;  // per second: sideways
        float climbGain = 2.25f;    // per second: height needs no tilt, so it reacts faster
        float alignTilt = 5.0f;     // degrees of tilt allowed before descending onto a touchdown
        // How far above a hazard the straight way on must pass before it leaves the height that
        // clears it: slow hands stay up until past it, as a way that scrapes over it sinks onto it.
        float cruiseMargin = 0.0f;
    };
    Autopilot();
    explicit Autopilot(const Style& style);

    // A meteorite as the pilot sees it.
    struct Meteor {
        Vec2 position;
        Vec2 velocity;
    };
    // What the pilot takes the rocket, the platform and the meteorites to be doing.
    struct Sight {
        Vec2 position;      // of the hull's origin, world units
        Vec2 velocity;      // of the hull, world units per second
        float tilt = 0.0f;  // degrees, counter-clockwise
        float spin = 0.0f;  // radians per second, counter-clockwise
        Vec2 platform;      // the landing platform's position; zero without one
        Vec2 platformVelocity;
        std::vector<Meteor> meteors;
    };
    // The scene as it is now; nothing without a live rocket.
    static std::optional<Sight> Look();

    // What the pilot wants of the rocket in this frame, before any key is touched.
    struct Wish {
        bool handsOff = true;    // landed, settling onto the pad, or nothing to fly
        float tilt = 0.0f;       // degrees, counter-clockwise, to turn the hull to
        float throttle = 0.0f;   // share of the main engine's full thrust, 0..1
        float authority = 0.0f;  // angular acceleration of a side thruster, radians per second squared
        float damping = 0.0f;    // per second, how fast a spin of the whole rocket dies down
    };
    // Chooses the goal and works out the tilt and thrust that take the rocket there, by `sight`.
    Wish Want(const Sight& sight);

    // Flies by `sight` when given, else by the scene as it is, pulsing the engines frame by frame.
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
    Vec2 Avoidance(const Sight& sight) const;
    // The rocket and all it carries: what thrust and turning act on.
    struct Assembly {
        float mass = 0.0f;     // kg
        Vec2 centre;           // the centre of mass, world units
        float inertia = 0.0f;  // about the centre of mass, kg m^2
        // Per second: each part's spin is damped by its angular damping and its swing around the
        // centre of mass by its linear damping, so the whole spins down at their blend.
        float damping = 0.0f;
    };
    // Nothing when nothing of it has mass.
    static std::optional<Assembly> AssemblyOf(const GameObject& hull);
    // Where to be: above a touchdown point until lined up with it, then down onto it (which
    // decides `descending`).
    Vec2 Target(const Goal& goal, Vec2 p, float relativeX, float tilt);
    // The velocity to have on the way to `target`, `height` above the goal.
    Vec2 DesiredVelocity(const Goal& goal, Vec2 p, Vec2 target, float drift, float height) const;
    // The angular acceleration a side thruster gives: it pushes the engine part sideways below
    // the centre of mass.
    static float TurnAuthority(const Rocket& rocket, const Assembly& assembly, float tilt);
    // Fires a side thruster now and then to bring the tilt to the wished one.
    void Turn(Rocket& rocket, const Wish& wish, float tilt, float spin);
    Wish Steer(Rocket& rocket, const Sight& sight, const Goal& goal);

    Style style;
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
