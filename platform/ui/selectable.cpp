/*
 * Keeps a control's hold and its look, and has it registered with InterfaceEvents from creation to
 * destruction. Becoming unpressable, inactive or destroyed each ends a hold through CancelHold,
 * which calls OnRelease but never OnClick.
 */
#include "platform/ui/selectable.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/interface_events.hpp"

namespace rb {

void Selectable::SetInteractable(bool interactable) {
    if (control.interactable == interactable) return;
    control.interactable = interactable;
    if (!interactable) CancelHold();
}

// The order of the tests is the priority: disabled hides pressed, and pressed hides hover.
// Keyboard focus counts as hover only while the focus ring shows.
Selectable::State Selectable::CurrentState() const {
    if (!control.interactable) return State::Disabled;
    if (pressedLook) return State::Pressed;
    if (hovered) return State::Hover;
    const auto* events = Engine::Current().FindSystem<InterfaceEvents>();
    if (events != nullptr && events->FocusVisible() && events->Focused() == this) return State::Hover;
    return State::Normal;
}

Color Selectable::Tint() const {
    switch (CurrentState()) {
        case State::Hover: return control.looks.hover;
        case State::Pressed: return control.looks.pressed;
        case State::Disabled: return control.looks.disabled;
        case State::Normal: break;
    }
    return control.looks.normal;
}

void Selectable::CancelHold() {
    if (holders.empty()) return;
    // Cleared before OnRelease, so the handler sees IsHeld() false and a nested CancelHold returns
    // at once.
    holders.clear();
    pressedLook = false;
    OnRelease();
}

void Selectable::OnCreate() { Engine::Current().System<InterfaceEvents>().Add(*this); }

void Selectable::OnActiveChanged(bool active) {
    if (!active) {
        hovered = false;
        CancelHold();
    }
}

void Selectable::OnDestroy() {
    CancelHold();
    Engine::Current().System<InterfaceEvents>().Remove(*this);
}

}  // namespace rb
