#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// Animates the menu title's top-left corner colour: its blue runs with the sine of a phase that
// grows by 0.05 every frame (one cycle in about 2.1 s at 60 frames per second), with red and green
// at 100, which drawing saturates. The other three corners keep the colours of the first frame.
// The object must carry a text label.
class UITitleMovement : public Behaviour<UITitleMovement> {
public:
    Ref<TextLabel> title;
    ColorGradient vertexGradient;
    float time = 0.0f;  // radians

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace rb
