/*
 * Passes each hold change to a copy of the listeners, so that one may change the list meanwhile.
 */
#include "platform/ui/hold_button.hpp"

namespace rb {

void HoldButton::Report(bool isPressed) {
    const auto calls = listeners;
    for (const auto& listener : calls) listener(isPressed);
}

}  // namespace rb
