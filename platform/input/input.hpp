#pragma once

#include <array>
#include <cstddef>

#include "platform/core/math.hpp"

namespace rb {

enum class Key : std::size_t { Up, Down, Left, Right, Back, Count };

// What the player does this frame. The backend writes it before each frame; the game reads it
// through Input.
struct InputState {
    std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed{};  // went down in this frame
    // The pointer (mouse or first touch) in canvas reference units: 1920 x 1080, origin bottom left.
    Vec2 pointer;
    bool pointerHeld = false;
    bool pointerPressed = false;   // went down in this frame
    bool pointerReleased = false;  // went up in this frame

    void SetKey(Key key, bool down);
    void SetPointer(Vec2 position, bool down);
    // Clears the went-down and went-up marks; called before a new frame's events are read.
    void BeginFrame();
};

class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    // The back key (Escape, or the phone's back button) went down in this frame.
    static bool BackPressed() { return GetKeyDown(Key::Back); }
    static const InputState& State();
};

}  // namespace rb
