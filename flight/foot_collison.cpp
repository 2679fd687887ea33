#include "flight/foot_collison.hpp"

#include "flight/rocket.hpp"
#include "platform/input/input.hpp"
#include "presentation/camera_controller.hpp"
#include "presentation/game_sounds.hpp"

namespace rb {

namespace {

constexpr const char* kPlatformTag = "Platform";
// Shake per unit of touchdown speed, world units, and how long it lasts, seconds.
constexpr float kShakePerSpeed = 0.05f;
constexpr float kShakeTime = 0.1f;
// A soft rumble of a gamepad on touchdown: strength 0..1, seconds.
constexpr float kTouchdownRumble = 0.3f;
constexpr float kTouchdownRumbleSeconds = 0.15f;

bool IsPlatform(const Contact& contact) { return contact.other && contact.other->tag == kPlatformTag; }

}  // namespace

void FootCollison::OnContactBegin(const Contact& contact) {
    if (!IsPlatform(contact)) return;
    platform = contact.other;
    if (Rocket* rocket = Rocket::Instance.Get()) rocket->SetLandedOnPlatform(&Object());
    if (isLanded) return;
    isLanded = true;
    GameSounds::Touchdown(contact.relativeVelocity.Length());
    Input::Rumble(kTouchdownRumble, kTouchdownRumbleSeconds);
    if (CameraController* camera = CameraController::Instance.Get()) {
        camera->StartShake(contact.relativeVelocity.Length() * kShakePerSpeed, kShakeTime);
    }
}

void FootCollison::OnContactEnd(const Contact& contact) {
    if (!IsPlatform(contact)) return;
    if (Rocket* rocket = Rocket::Instance.Get()) rocket->SetLandedOnPlatform(nullptr);
    isLanded = false;
    platform = nullptr;
}

}  // namespace rb
