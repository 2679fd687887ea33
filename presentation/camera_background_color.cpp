/*
 * Turns the stored stage number into a checked table index and picks the main camera's background
 * colour with it; the backdrops take their picture by the same index.
 */
#include "presentation/camera_background_color.hpp"

#include <string>

#include "foundation/constants.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/storage/preferences.hpp"

namespace rb {

Ref<CameraBackgroundColor> CameraBackgroundColor::Instance;

std::size_t SelectedStageIndex() {
    const int stage = PlayerPrefs::GetInt(Constants::PlayerPref_stage);
    // Callers index arrays with the result unchecked, so a value such as -1 must end as 0.
    if (stage >= 0 && stage < kStageCount) return static_cast<std::size_t>(stage);
    Log::Warning("the preference \"Stage\" holds " + std::to_string(stage) + ", outside 0..3; showing moon");
    return 0;
}

void CameraBackgroundColor::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
}

void CameraBackgroundColor::OnStart() { UpdateCameraColor(); }

void CameraBackgroundColor::UpdateCameraColor() {
    if (Camera* camera = Camera::Main()) camera->SetBackgroundColor(Constants::StageColor[SelectedStageIndex()]);
}

}  // namespace rb
