#pragma once

#include <functional>
#include <vector>

#include "platform/ui/selectable.hpp"

namespace rb {

// A button: a press let go over it is a click, which calls its listeners in the order they were
// added. The keyboard clicks it with Enter or Space while it has the focus. Listeners are run-time
// state: a copy of a template starts without any.
class Button : public SelectableBehaviour<Button> {
public:
    struct Data {
    } data;

    // Calls `listener` on every click.
    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    // Clicks the button as a player would (nothing when it is not pressable or not live).
    void Click();

protected:
    void OnClick() override { Click(); }

private:
    std::vector<std::function<void()>> listeners;
};

}  // namespace rb
