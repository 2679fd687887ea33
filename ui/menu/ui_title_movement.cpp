#include "ui/menu/ui_title_movement.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"

namespace rb {

void UITitleMovement::OnStart() {
    title = Object().GetComponent<TextLabel>();
    time = 0.0f;
    if (title) vertexGradient = title->Gradient();
}

void UITitleMovement::OnUpdate() {
    // A fixed step per frame, not scaled by the frame's time.
    time += 0.05f;
    vertexGradient.topLeft = Color{100.0f, 100.0f, std::sin(time), 1.0f};
    if (title) title->SetGradient(vertexGradient);
}

}  // namespace rb
