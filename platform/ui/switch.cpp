/*
 * Routes both start and click through SetOn, so the state and its picture change together.
 */
#include "platform/ui/switch.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/interface_events.hpp"

namespace rb {

void Switch::SetOn(bool on) {
    data.isOn = on;
    if (auto* image = Object().GetComponent<Image>()) image->SetPicture(data.pictures[on ? 1 : 0]);
}

void Switch::OnStart() { SetOn(data.isOn); }

void Switch::OnClick() {
    InterfaceEvents::PlayClickSound();
    SetOn(!data.isOn);
    // Copied, so a listener may add or clear listeners while the loop runs.
    const auto calls = listeners;
    for (const auto& listener : calls) listener(data.isOn);
}

}  // namespace rb
