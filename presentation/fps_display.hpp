#pragma once

#include <string>

#include "platform/core/component.hpp"

namespace rb {

// A debug overlay: the averaged time between the window's pictures and their rate in the top left corner of the screen,
// "16.7 ms (60 fps)". F3 shows and hides it.
class FPSDisplay : public Behaviour<FPSDisplay> {
public:
    struct Data {
        bool shown = true;
    } data;

    // The running average of the real time between pictures, seconds.
    float Average() const { return average; }
    // The overlay's text for an averaged frame time of `seconds`.
    static std::string Text(float seconds);

protected:
    void OnUpdate() override;

private:
    float average = 0.0f;
};

}  // namespace rb
