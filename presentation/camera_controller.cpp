#include "presentation/camera_controller.hpp"

#include <algorithm>
#include <string>

#include "flight/flight_recorder.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "foundation/tutorial_mode.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/preferences.hpp"

namespace rb {

Ref<CameraController> CameraController::Instance;
float CameraController::OneFrame = 0.0f;

void CameraController::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
    // Whole seconds, as the integer quotient; a rate of 0 or less (pacing left to the display)
    // counts as no wait at all instead of dividing by zero.
    const int rate = Time::TargetFrameRate();
    OneFrame = rate > 0 ? static_cast<float>(1 / rate) : 0.0f;
    if (TutorialMode::Preference() >= 1) Destroy(*this);
}

void CameraController::OnStart() {
    if (!data.mainCamera) data.mainCamera = Camera::Main();
    // A replay is seen as it was flown: the view decides when the rocket is outside it.
    const FlightRecorder* tape = FlightRecorder::Instance.Get();
    const int zoom =
        tape != nullptr ? tape->Recording().cameraZoom : PlayerPrefs::GetInt(Constants::PlayerPref_cameraZoomLevel);
    const int last = static_cast<int>(Constants::CameraZoomLevelSizes.size()) - 1;
    if (zoom < 0 || zoom > last) {
        Log::Warning("the preference \"CameraZoom\" holds " + std::to_string(zoom) + ", outside 0.." +
                     std::to_string(last) + "; using " + std::to_string(std::clamp(zoom, 0, last)));
    }
    size = static_cast<float>(Constants::CameraZoomLevelSizes[static_cast<std::size_t>(std::clamp(zoom, 0, last))]);
    if (data.mainCamera) data.mainCamera->SetOrthographicSize(size);
    ComputeLimits();
}

void CameraController::ComputeLimits() {
    if (!data.mainCamera) return;
    const float aspect = data.mainCamera->Aspect();
    maxBot = size * (1.0f - 2.0f * kGroundShare) + kFieldBottom;
    maxTop = kFieldTop - size;
    maxLeft = size * aspect + kFieldLeft;
    maxRight = kFieldRight - size * aspect;
    limitsAspect = aspect;
}

void CameraController::OnUpdate() { MoveCamera(); }

void CameraController::MoveCamera() {
    const Rocket* rocket = Rocket::Instance.Get();
    if (rocket == nullptr || !data.mainCamera) return;
    // The window can be resized while a level runs: the side limits follow the new aspect.
    if (data.mainCamera->Aspect() != limitsAspect) ComputeLimits();
    const Vec3 rocketAt = rocket->Object().Position();
    // Lower limits before the shake, upper limits after it.
    const float x = std::min(maxRight, std::max(maxLeft, rocketAt.x) + Random::Range(-power, power));
    const float y = std::min(maxTop, std::max(maxBot, rocketAt.y - size * kLookDown) + Random::Range(-power, power));
    data.mainCamera->Object().SetPosition(Vec3{x, y, kCameraZ});
}

void CameraController::StartShake(float shakePower, float time) {
    StartRoutine(StopShake(shakePower, time));
    power += shakePower;
}

Routine CameraController::StopShake(float shakePower, float time) {
    co_await WaitSeconds(time);
    power -= shakePower;
    if (power < 0.0f) power = 0.0f;
}

}  // namespace rb
