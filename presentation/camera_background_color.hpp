#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace rb {

// Paints the main camera's background in the colour of the stage under "Stage".
class CameraBackgroundColor : public Behaviour<CameraBackgroundColor> {
public:
    static Ref<CameraBackgroundColor> Instance;

    // Reads "Stage" again; called by the level set-up and the menu's stage carousel after it changed.
    void UpdateCameraColor();

protected:
    void OnCreate() override;
    void OnStart() override;
};

// The stage under "Stage" as an index of the per-stage tables; a damaged value is logged and
// read as moon.
std::size_t SelectedStageIndex();

}  // namespace rb
