/*
 * Lets the player rebind one slot at a time. Choose marks a place as waiting, OnUpdate takes the
 * next new input from that place's device, and Bind hands it to the Controls system, which keeps
 * the bindings. Show then redraws the slots from those bindings, and Say reports what changed.
 */
#include "ui/menu/ui_controls_screen.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace rb {

namespace {

Controls& Bound() { return Engine::Current().System<Controls>(); }

std::string Label(Action action) { return std::string(ActionLabel(action)); }

}  // namespace

Ref<UIControlsScreen> UIControlsScreen::Instance;

void UIControlsScreen::OnCreate() { TakeInstance(Instance, *this); }

void UIControlsScreen::Choose(InputDevice device, Action action, std::size_t slot) {
    // Until the input just bound is released, no slot can be chosen, so the press that ended one
    // wait cannot begin another.
    if (!justBound.empty()) return;
    const Place place{device, action, slot};
    // Choosing the waiting place again cancels the wait; choosing a different one moves the wait
    // there.
    if (waiting == place) {
        waiting.reset();
        Say("");
    } else {
        waiting = place;
        Say((device == InputDevice::keyboard ? "Press a key for " : "Press a gamepad button or push a stick for ") +
            Label(action));
    }
    Show();
}

void UIControlsScreen::ResetToDefaults() {
    Bound().ResetToDefaults();
    waiting.reset();
    Show();
    Say("Every action has its default keys and buttons again");
}

void UIControlsScreen::Close() { Destroy(Object()); }

void UIControlsScreen::OnUpdate() {
    if (Time::GameHeld()) return;
    const InputState& input = Engine::Current().input;
    if (!justBound.empty()) {
        const bool held = justBoundOn == InputDevice::keyboard ? std::find(input.keysHeld.begin(), input.keysHeld.end(),
                                                                           justBound) != input.keysHeld.end()
                                                               : InputState::PadActive(input.pad, justBound);
        if (!held) justBound.clear();
    }
    // Back closes the screen only while no place waits. During a wait the press goes to the code
    // below instead, so the back key can itself be bound.
    if (!waiting) {
        if (Input::BackPressed()) Close();
        return;
    }
    // Only the waiting device is read. Of several keys pressed in one frame the first in the list
    // counts; the pad is compared with its previous state, so an input already held does not.
    const std::string pressed = waiting->device == InputDevice::keyboard
                                    ? (input.keysPressed.empty() ? "" : input.keysPressed.front())
                                    : InputState::NewPadInput(input.pad, input.padBefore);
    if (!pressed.empty()) Bind(pressed);
}

void UIControlsScreen::Bind(const std::string& input) {
    // Copied before the reset, because the rest of the method still needs the place.
    const Place place = *waiting;
    waiting.reset();
    justBound = input;
    justBoundOn = place.device;
    const auto swap = Bound().Bind(place.device, place.action, place.slot, input);
    Show();
    const std::string name = InputLabel(place.device, input);
    // No swap means that no other action gave up the input. If Q belonged to action A and is now
    // bound to a slot of B that held E, A gets E and the text says "Swapped"; had B's slot been
    // empty, Q just "moved".
    if (!swap) {
        Say(Label(place.action) + ": " + name);
    } else if (swap->given.empty()) {
        Say(name + " moved from " + Label(swap->action) + " to " + Label(place.action));
    } else {
        Say("Swapped: " + name + " is now " + Label(place.action) + ", " + InputLabel(place.device, swap->given) +
            " is now " + Label(swap->action));
    }
}

void UIControlsScreen::Show() {
    const Bindings& bindings = Bound().Current();
    for (const InputDevice device : {InputDevice::keyboard, InputDevice::gamepad}) {
        const auto& rows = device == InputDevice::keyboard ? data.keys : data.pads;
        for (std::size_t a = 0; a < kActionCount; ++a) {
            for (std::size_t s = 0; s < Bindings::kSlots; ++s) {
                if (!rows[a][s]) continue;
                // The cast relies on the Action values running from 0 in the same order as the
                // label rows and the bindings.
                const bool asked = waiting == Place{device, static_cast<Action>(a), s};
                rows[a][s]->SetText(asked ? "\u2026" : InputLabel(device, bindings.Of(device)[a][s]));
            }
        }
    }
}

void UIControlsScreen::Say(const std::string& text) {
    if (data.message) data.message->SetText(text);
}

}  // namespace rb
