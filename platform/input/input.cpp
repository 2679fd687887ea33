#include "platform/input/input.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace rb {

void InputState::SetKey(Key key, bool down) {
    const auto i = static_cast<std::size_t>(key);
    if (down && !held[i]) pressed[i] = true;
    if (!down && held[i]) released[i] = true;
    held[i] = down;
}

void InputState::SetPointer(int id, Vec2 position, bool down) {
    auto it = std::find_if(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; });
    if (it == pointers.end()) {
        pointers.push_back({id, position, false, false, false});
        it = pointers.end() - 1;
    }
    it->position = position;
    if (down && !it->held) it->pressed = true;
    if (!down && it->held) it->released = true;
    it->held = down;
}

void InputState::RemoveMouse() {
    std::erase_if(pointers, [](const PointerState& p) { return p.id == kMouse && !p.held && !p.released; });
}

const PointerState* InputState::Pointer(int id) const {
    const auto it = std::find_if(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; });
    return it == pointers.end() ? nullptr : &*it;
}

void InputState::BeginFrame() {
    focusLost = false;
    pressed.fill(false);
    released.fill(false);
    std::erase_if(pointers, [](const PointerState& p) { return p.id != kMouse && !p.held; });
    for (PointerState& p : pointers) {
        p.pressed = false;
        p.released = false;
    }
}

namespace {

bool Reaches(const std::array<bool, static_cast<std::size_t>(Key::Count)>& marks, Key key) {
    return !Time::GameHeld() && marks[static_cast<std::size_t>(key)];
}

}  // namespace

bool Input::GetKey(Key key) { return Reaches(Engine::Current().input.held, key); }

bool Input::GetKeyDown(Key key) { return Reaches(Engine::Current().input.pressed, key); }

bool Input::GetKeyUp(Key key) { return Reaches(Engine::Current().input.released, key); }

bool Input::FocusLost() { return Engine::Current().input.focusLost; }

const InputState& Input::State() { return Engine::Current().input; }

}  // namespace rb
