#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/math.hpp"

namespace rb {

// Keys the game reads. Back is Escape or the phone's back key; Submit is Enter or Space; Shift is
// either shift key (Shift+Tab moves the interface focus backwards); F3 shows the frame rate.
enum class Key : std::size_t { Up, Down, Left, Right, Back, Tab, Shift, Submit, F3, Count };

// One pointer: the mouse, or a finger on a touch screen.
struct PointerState {
    int id = 0;             // InputState::kMouse, or a touch's number from 1
    Vec2 position;          // canvas reference units: 1920 x 1080 scaled, origin bottom left
    bool held = false;      // the button or finger is down
    bool pressed = false;   // went down in this frame
    bool released = false;  // went up in this frame (pressed and released can both be true)
};

// What the player does this frame. The backend writes it before each frame; the game reads it
// through Input.
struct InputState {
    static constexpr int kMouse = 0;

    std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed{};   // went down in this frame
    std::array<bool, static_cast<std::size_t>(Key::Count)> released{};  // went up in this frame
    // The mouse while it is over the window, and every finger that is down or lifted in this frame.
    std::vector<PointerState> pointers;
    // The window lost the keyboard focus or was minimised in this frame.
    bool focusLost = false;

    void SetKey(Key key, bool down);
    // Moves pointer `id` to `position` with its button or finger `down`; a new id is added.
    void SetPointer(int id, Vec2 position, bool down);
    // The mouse left the window: it points at nothing until it comes back (a held button stays).
    void RemoveMouse();
    // Pointer `id`, or nullptr.
    const PointerState* Pointer(int id) const;
    // Clears the went-down and went-up marks and the focus loss, and forgets fingers lifted in the
    // last frame; called before a new frame's events are read.
    void BeginFrame();
};

// The game's view of the keys: while the game is held (Time::HoldGame) no key reaches it. The
// interface's own pass reads InputState, so what covers the game can still be pressed.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // The back key (Escape, or the phone's back button) went down in this frame.
    static bool BackPressed() { return GetKeyDown(Key::Back); }
    // The window lost the focus or was minimised in this frame.
    static bool FocusLost();
    static const InputState& State();
};

}  // namespace rb
