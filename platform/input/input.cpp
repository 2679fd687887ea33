#include "platform/input/input.hpp"

#include "platform/core/engine.hpp"

namespace rb {

void InputState::SetKey(Key key, bool down) {
    const auto i = static_cast<std::size_t>(key);
    if (down && !held[i]) pressed[i] = true;
    held[i] = down;
}

void InputState::SetPointer(Vec2 position, bool down) {
    pointer = position;
    if (down && !pointerHeld) pointerPressed = true;
    if (!down && pointerHeld) pointerReleased = true;
    pointerHeld = down;
}

void InputState::BeginFrame() {
    pressed.fill(false);
    pointerPressed = false;
    pointerReleased = false;
}

bool Input::GetKey(Key key) { return Engine::Current().input.held[static_cast<std::size_t>(key)]; }

bool Input::GetKeyDown(Key key) { return Engine::Current().input.pressed[static_cast<std::size_t>(key)]; }

const InputState& Input::State() { return Engine::Current().input; }

}  // namespace rb
