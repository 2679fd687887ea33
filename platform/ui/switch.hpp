#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/core/resources.hpp"
#include "platform/ui/selectable.hpp"

namespace rb {

// A switch with two pictures: its object's Image shows pictures[0] when off and pictures[1] when
// on. A click flips it and then calls its listeners with the new state; SetOn changes it quietly
// (to show a stored setting). Listeners are run-time state: a copy of a template starts without any.
class Switch : public SelectableBehaviour<Switch> {
public:
    struct Data {
        std::array<const Picture*, 2> pictures{};  // off, on; owned by the resources
        bool isOn = false;
    } data;

    bool IsOn() const { return data.isOn; }
    // Sets the state and its picture without calling the listeners.
    void SetOn(bool on);
    // Calls `listener(isOn)` after every click, with the state the click made.
    void AddListener(std::function<void(bool isOn)> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }

protected:
    void OnStart() override;
    void OnClick() override;

private:
    std::vector<std::function<void(bool)>> listeners;
};

}  // namespace rb
