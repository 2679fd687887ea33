/*
 * Keeps what a player holds between calls and replays it into the input at the start of each
 * headless frame. The press, move and release methods change that held state and then run one
 * frame through Frames, so a press lasts until its release, however many frames run in between.
 */
#include "tests/support/ui_driver.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace rb::test {

Vec2 CentreOf(const GameObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    return rect != nullptr ? rect->CanvasRect().Center() : Vec2{};
}

void UiDriver::Frames(int count) {
    HeadlessBackend backend([this](std::uint64_t, InputState& input) {
        for (const auto& [name, down] : keys) input.SetKey(std::string_view(name), down);
        for (const Held& p : pointers) input.SetPointer(p.id, p.position, p.down);
        for (const auto& [name, value] : pad) input.SetPad(name, value);
        input.focusLost = focusLost;
        // Cleared inside the callback, so in a run of several frames the first one alone sees the
        // loss.
        focusLost = false;
    });
    RunLoop(*engine, backend, static_cast<std::uint64_t>(count));
    // A finger let go is gone once its frame has run.
    std::erase_if(pointers, [](const Held& p) { return p.id != InputState::kMouse && !p.down; });
}

void UiDriver::PointerDown(int pointer, Vec2 position) {
    const auto it = std::find_if(pointers.begin(), pointers.end(), [&](const Held& p) { return p.id == pointer; });
    if (it == pointers.end()) {
        pointers.push_back({pointer, position, true});
    } else {
        *it = {pointer, position, true};
    }
    Frames(1);
}

void UiDriver::PointerMove(int pointer, Vec2 position) {
    const auto it = std::find_if(pointers.begin(), pointers.end(), [&](const Held& p) { return p.id == pointer; });
    if (it == pointers.end()) {
        // An unknown pointer starts up, so a move by itself presses nothing; a finger added this
        // way is erased after its frame, while the mouse stays.
        pointers.push_back({pointer, position, false});
    } else {
        it->position = position;
    }
    Frames(1);
}

void UiDriver::PointerUp(int pointer) {
    for (Held& p : pointers) {
        if (p.id == pointer) p.down = false;
    }
    Frames(1);
}

void UiDriver::Click(Vec2 position, int pointer) {
    PointerDown(pointer, position);
    PointerUp(pointer);
}

void UiDriver::Click(const GameObject& control, int pointer) { Click(CentreOf(control), pointer); }

void UiDriver::KeyDown(std::string_view name) {
    keys[std::string(name)] = true;
    Frames(1);
}

void UiDriver::KeyUp(std::string_view name) {
    // The entry stays in the map as false, so the following frames still write the key as up.
    keys[std::string(name)] = false;
    Frames(1);
}

void UiDriver::LoseFocus() {
    focusLost = true;
    Frames(1);
}

void UiDriver::Tap(std::string_view name) {
    KeyDown(name);
    KeyUp(name);
}

}  // namespace rb::test
