#include "platform/ui/button.hpp"

#include "platform/ui/interface_events.hpp"

namespace rb {

void Button::Click() {
    if (!IsInteractable() || !IsLive()) return;
    InterfaceEvents::PlayClickSound();
    // A listener may add listeners or end the button's scene.
    const auto calls = listeners;
    for (const auto& listener : calls) listener();
}

}  // namespace rb
