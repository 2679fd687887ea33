#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>

#include "app/autopilot.hpp"
#include "platform/core/ref.hpp"

namespace rb {

struct InputState;

// The autopilot with a person's limits, for proving that a level can be won by hand. It sees the
// rocket and the platform kLag late and guesses where they are now by carrying on their velocity
// and spin (as a person anticipates, never by running the physics ahead); it misjudges the tilt by
// up to kTiltError and the speeds by up to kSpeedError, errors drawn afresh every second from its
// seed; and it presses or releases each key at most every kKeyFrames frames, so a key is held at
// least that long. It holds the keys bound to the three controls, as a player's keyboard would.
class HumanPilot {
public:
    static constexpr int kLagFrames = 15;       // 0.25 s of 1/60 s frames
    static constexpr int kKeyFrames = 9;        // 0.15 s
    static constexpr float kTiltError = 4.0f;   // degrees
    static constexpr float kSpeedError = 0.1f;  // share of the speed
    static constexpr int kErrorFrames = 60;     // how long one misjudgement lasts

    explicit HumanPilot(std::uint32_t seed);

    // Before every frame: looks, decides and holds or lets go of the keys in `input`.
    void Drive(InputState& input);

private:
    // A key as a person works it: pressed or not, since when, and how much of the autopilot's
    // wish it still owes (frames wanted down minus frames held down).
    struct Finger {
        bool down = false;
        int since = kKeyFrames;
        float owed = 0.0f;
        // Follows what the autopilot wants in this frame within the key limits; true while down.
        bool Follow(bool wanted);
    };

    Autopilot autopilot;
    Ref<GameObject> watched;            // the rocket seen; another one is a new flight
    std::deque<Autopilot::Sight> seen;  // the last kLagFrames + 1 frames, the oldest first
    std::mt19937 random;
    int errorAge = kErrorFrames;
    float tiltError = 0.0f;
    float speedScale = 1.0f;
    Finger main, left, right;
};

}  // namespace rb
