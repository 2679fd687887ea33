#include "app/human_pilot.hpp"

#include <algorithm>

#include "flight/rocket.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/controls.hpp"

namespace rb {

HumanPilot::HumanPilot(std::uint32_t seed) : random(seed) {}

bool HumanPilot::Finger::Follow(bool wanted) {
    const float want = wanted ? 1.0f : 0.0f;
    if (++since >= kKeyFrames) {
        // Down while the autopilot is owed more than half a frame of it, up while it has had half
        // a frame too much: over time the key is held as long as the autopilot wanted it.
        if (!down && owed + want > 0.5f) {
            down = true;
            since = 0;
        } else if (down && owed + want - 1.0f < -0.5f) {
            down = false;
            since = 0;
        }
    }
    owed =
        std::clamp(owed + want - (down ? 1.0f : 0.0f), -static_cast<float>(kKeyFrames), static_cast<float>(kKeyFrames));
    return down;
}

void HumanPilot::Drive(InputState& input) {
    Rocket* rocket = Rocket::Instance.Get();
    const std::optional<Autopilot::Sight> now = Autopilot::Look();
    UserInput wanted;
    if (rocket != nullptr && now) {
        if (watched.Get() != &rocket->Object()) seen.clear();
        watched = &rocket->Object();
        seen.push_back(*now);
        if (seen.size() > static_cast<std::size_t>(kLagFrames) + 1) seen.pop_front();
        // What it saw a moment ago, carried on at the velocities it saw.
        Autopilot::Sight guess = seen.front();
        const float lag = static_cast<float>(seen.size() - 1) / 60.0f;
        guess.position += guess.velocity * lag;
        guess.tilt += guess.spin * lag * kRadToDeg;
        guess.platform += guess.platformVelocity * lag;
        if (++errorAge >= kErrorFrames) {
            errorAge = 0;
            tiltError = std::uniform_real_distribution<float>(-kTiltError, kTiltError)(random);
            speedScale = std::uniform_real_distribution<float>(1.0f - kSpeedError, 1.0f + kSpeedError)(random);
        }
        guess.tilt += tiltError;
        guess.velocity = guess.velocity * speedScale;
        guess.spin *= speedScale;
        autopilot.Drive(&guess);
        // The autopilot's wishes go to the fingers, not to the controls.
        wanted = rocket->UserInput;
        rocket->UserInput = {};
    } else {
        seen.clear();
    }
    const Controls& controls = Engine::Current().System<Controls>();
    const auto press = [&](Action action, Finger& finger, bool want) {
        const std::string key = controls.KeyName(action);
        if (!key.empty()) input.SetKey(key, finger.Follow(want));
    };
    press(Action::MainEngine, main, wanted.up);
    press(Action::LeftThruster, left, wanted.left);
    press(Action::RightThruster, right, wanted.right);
}

}  // namespace rb
