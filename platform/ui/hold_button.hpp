#pragma once

#include <functional>
#include <vector>

#include "platform/ui/selectable.hpp"

namespace rb {

// A button that reports being held: its listeners hear true when the first pointer (or Enter or
// Space while it has the focus) goes down on it and false when the last one lets go, wherever it
// lets go, or when the hold is cancelled (made unpressable, deactivated, destroyed). Several
// fingers may hold one button; two buttons can be held at once by two fingers. Listeners are
// run-time state: a copy of a template starts without any.
class HoldButton : public SelectableBehaviour<HoldButton> {
public:
    struct Data {
    } data;

    // Calls `listener(isPressed)` on every change of the held state.
    void AddListener(std::function<void(bool isPressed)> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }

protected:
    void OnPress() override { Report(true); }
    void OnRelease() override { Report(false); }

private:
    void Report(bool isPressed);

    std::vector<std::function<void(bool)>> listeners;
};

}  // namespace rb
