#include "app/human_pilot.hpp"

#include <algorithm>
#include <cmath>

#include "flight/rocket.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/controls.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

namespace {

// The longest tap it plans at once, in frames: a larger turn is finished after a look.
constexpr int kLongestTap = 30;
// How much of the shortest tap's turn the tilt may be off before it taps at all: a tap that turns
// too far would leave it further off than before.
constexpr float kTapShare = 0.6f;
// Gentler than the autopilot: it judges its drift by where its tilt takes it over a second, eases
// into sideways speed and height, and may start down onto the pad leaning as far as a tap turns
// (a touchdown at 10 degrees stands), and stays at the height that clears a hazard until its way on
// passes a unit over it.
constexpr Autopilot::Style kStyle{1.0f, 0.5f, 1.5f, 10.0f, 1.0f};

}  // namespace

HumanPilot::HumanPilot(std::uint32_t seed) : autopilot(kStyle), random(seed) {}

bool HumanPilot::Finger::Set(bool wanted) {
    ++since;
    if (Free() && wanted != down) {
        down = wanted;
        since = 0;
    }
    return down;
}

Autopilot::Sight HumanPilot::Guess() {
    Autopilot::Sight guess = seen.front();
    const float lag = static_cast<float>(kLagFrames) / 60.0f;
    if (++errorAge >= kErrorFrames) {
        errorAge = 0;
        tiltError = std::uniform_real_distribution<float>(-kTiltError, kTiltError)(random);
        speedScale = std::uniform_real_distribution<float>(1.0f - kSpeedError, 1.0f + kSpeedError)(random);
    }
    guess.tilt += tiltError;
    guess.velocity = guess.velocity * speedScale;
    guess.spin *= speedScale;
    guess.platformVelocity = guess.platformVelocity * speedScale;
    // Carried on at the velocities it saw.
    guess.position += guess.velocity * lag;
    guess.tilt += guess.spin * lag * kRadToDeg;
    guess.platform += guess.platformVelocity * lag;
    for (Autopilot::Meteor& meteor : guess.meteors) {
        meteor.velocity = meteor.velocity * speedScale;
        meteor.position += meteor.velocity * lag;
    }
    return guess;
}

bool HumanPilot::Throttle(const Autopilot::Wish& wish) {
    const float want = wish.handsOff ? 0.0f : wish.throttle;
    const bool down = main.Set(owed + want > 0.5f);
    owed =
        std::clamp(owed + want - (down ? 1.0f : 0.0f), -static_cast<float>(kKeyFrames), static_cast<float>(kKeyFrames));
    return down;
}

void HumanPilot::Turn(const Autopilot::Wish& wish) {
    const float damping = wish.damping;
    Finger* held = left.down ? &left : right.down ? &right : nullptr;
    if (tapLeft > 0) --tapLeft;
    if (watching > 0) --watching;
    bool pressLeft = left.down;
    bool pressRight = right.down;
    if (held != nullptr) {
        if (tapLeft == 0) { pressLeft = pressRight = false; }
    } else if (!wish.handsOff && watching == 0 && left.Free() && right.Free() && wish.authority > 0.0f &&
               damping > 0.0f) {
        // A held side key spins the hull up to authority / damping; the spin dies down at the
        // damping rate once it is let go, so a tap of t seconds turns the hull by that rate × t
        // and a spin s still carries it s / damping further.
        const Autopilot::Sight& look = seen.front();
        const float rate = wish.authority / damping * kRadToDeg;  // degrees per second held
        const float resting = look.tilt + tiltError + look.spin * speedScale / damping * kRadToDeg;
        const float off = wish.tilt - resting;
        const float shortest = rate * static_cast<float>(kKeyFrames) / 60.0f;
        if (std::fabs(off) > kTapShare * shortest) {
            tapLeft = std::clamp(static_cast<int>(std::lround(std::fabs(off) / rate * 60.0f)), kKeyFrames, kLongestTap);
            watching = tapLeft + kLagFrames + 1;
            // Left pushes the engine along the hull's right axis: the nose turns counter-clockwise.
            pressLeft = off > 0.0f;
            pressRight = off < 0.0f;
        }
    }
    left.Set(pressLeft);
    right.Set(pressRight);
}

void HumanPilot::Drive(InputState& input) {
    Rocket* rocket = Rocket::Instance.Get();
    const std::optional<Autopilot::Sight> now = Autopilot::Look();
    Autopilot::Wish wish;
    if (rocket != nullptr && now) {
        if (watched.Get() != &rocket->Object()) seen.clear();
        watched = &rocket->Object();
        seen.push_back(*now);
        if (seen.size() > static_cast<std::size_t>(kLagFrames) + 1) seen.pop_front();
        // Until a look a reaction time old exists, it has seen nothing to act on.
        if (seen.size() > static_cast<std::size_t>(kLagFrames)) wish = autopilot.Want(Guess());
    } else {
        seen.clear();
    }
    const bool up = Throttle(wish);
    Turn(wish);
    const Controls& controls = Engine::Current().System<Controls>();
    const auto press = [&](Action action, bool down) {
        const std::string key = controls.KeyName(action);
        if (!key.empty()) input.SetKey(key, down);
    };
    press(Action::MainEngine, up);
    press(Action::LeftThruster, left.down);
    press(Action::RightThruster, right.down);
}

}  // namespace rb
