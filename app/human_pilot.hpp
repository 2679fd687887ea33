#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "app/autopilot.hpp"
#include "platform/core/ref.hpp"

namespace rb {

struct InputState;

// A pilot with a person's limits, for proving that a level can be won by hand. It sees the rocket,
// the platform and the meteorites kLagFrames late and guesses where they are now by carrying on
// their velocity and spin (as a person anticipates, never by running the physics ahead); it
// misjudges the tilt by up to kTiltError and the speeds by up to kSpeedError, errors drawn afresh
// every second from its seed; and it presses or releases each key at most every kKeyFrames frames,
// so a key is held at least that long. It holds the keys bound to the three controls, as a
// player's keyboard would.
//
// It wants what the autopilot wants (the way, the hazards, the speeds), but works the keys as a
// person does: the main engine in strokes that add up to the thrust it needs, and the hull turned
// in planned taps: it judges where the tilt will come to rest, taps a side key for as long as
// the turn it wants takes, and watches the tap's effect arrive before it judges again.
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
    // A key as a person works it: pressed or not, and for how many frames since it last changed.
    struct Finger {
        bool down = false;
        int since = kKeyFrames;
        bool Free() const { return since >= kKeyFrames; }
        // Presses or releases it when the limits let the key change; true while down.
        bool Set(bool wanted);
    };

    // What it saw kLagFrames ago, misjudged, and carried on to now.
    Autopilot::Sight Guess();
    // The main engine in strokes: down while the thrust it owes adds up to more than half a
    // frame's, so over time it is held for the wished share of the frames.
    bool Throttle(const Autopilot::Wish& wish);
    // Plans and works the taps of the side keys that bring the hull to the wished tilt.
    void Turn(const Autopilot::Wish& wish);

    Autopilot autopilot;
    Ref<GameObject> watched;            // the rocket seen; another one is a new flight
    std::deque<Autopilot::Sight> seen;  // the last kLagFrames + 1 frames, the oldest first
    std::mt19937 random;
    int errorAge = kErrorFrames;
    float tiltError = 0.0f;
    float speedScale = 1.0f;
    float owed = 0.0f;  // frames of main engine wished for and not yet held
    int tapLeft = 0;    // frames the side key now down is still to be held
    int watching = 0;   // frames until the last tap's effect has come into sight
    Finger main, left, right;
};

}  // namespace rb
