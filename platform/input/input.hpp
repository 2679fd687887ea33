#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace rb {

// The keys of the menus. Back is Escape or the phone's back key; Submit is Enter or Space; Shift is
// either shift key (Shift+Tab moves the interface focus backwards); F3 shows the frame rate. A
// gamepad's D-pad and left stick are the arrows, its A is Submit and its B is Back. The flight reads
// actions (platform/input/controls.hpp) instead, bound to any key by its name.
enum class Key : std::size_t { Up, Down, Left, Right, Back, Tab, Shift, Submit, F3, Count };

// What the player's keys and gamepad buttons do in flight, through the bindings of
// platform/input/controls.hpp. The menus keep their own keys (Tab, the arrows, Enter, Escape; a
// pad's D-pad and stick, A and B).
enum class Action : std::size_t { MainEngine, LeftThruster, RightThruster, Pause, Restart, Count };
constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

// A trigger counts as pressed past this share of its travel, a stick beyond this share of its way
// to the side: a stick at rest drifts a little off its centre.
constexpr float kTriggerThreshold = 0.5f;
constexpr float kStickDeadZone = 0.35f;

// SDL's name of the key that stands first for `key` ("Up", "Escape", "Return", "Left Shift").
std::string_view KeyName(Key key);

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
    // Every key held, by SDL's key name, and those that went down in this frame.
    std::vector<std::string> keysHeld;
    std::vector<std::string> keysPressed;
    // The gamepads' inputs by SDL's game-controller names, all pads together: buttons 1 or 0, a
    // stick's axes -1 (left, up) to 1, triggers 0 to 1. `padBefore` is the last frame's.
    std::map<std::string, float> pad;
    std::map<std::string, float> padBefore;
    // Actions a pilot or an input script holds, by Action; the player's keys add to them.
    std::array<bool, kActionCount> scripted{};
    void Script(Action action, bool held) { scripted[static_cast<std::size_t>(action)] = held; }
    // The mouse while it is over the window, and every finger that is down or lifted in this frame.
    std::vector<PointerState> pointers;
    // The window lost the keyboard focus or was minimised in this frame.
    bool focusLost = false;
    // A gamepad was unplugged in this frame.
    bool padLost = false;
    // The player plays by touch: a finger went down since the last key or pad press. True from
    // the start (a phone; tests and headless runs, which show the interface as a phone shows it);
    // the window's backend sets it false at its start on a device with a keyboard.
    bool touchMode = true;
    // What the game asks the gamepads to rumble with (strength 0..1, seconds); the window's backend
    // plays it after the frame and clears it. The strongest ask of a frame wins.
    struct Rumble {
        float strength = 0.0f;
        float seconds = 0.0f;
    } rumble;

    void SetKey(Key key, bool down);
    // A key by SDL's name went down or up; a key of the menus sets its Key too.
    void SetKey(std::string_view name, bool down);
    // Lets go of every key (the window lost the focus, so their releases will not be reported).
    void ReleaseKeys();
    // A gamepad input by SDL's name; a value of 0 removes it. The D-pad and the left stick move
    // the menus' arrows, A is Submit and B is Back.
    void SetPad(const std::string& name, float value);
    // The input named as in controls.json ("a", "righttrigger", "-leftx") is pressed: a button
    // down, a trigger past kTriggerThreshold, a stick past kStickDeadZone that way.
    static bool PadActive(const std::map<std::string, float>& pad, std::string_view input);
    // The first pad input, named as in controls.json, that became pressed between `before` and
    // `now`; "" for none.
    static std::string NewPadInput(const std::map<std::string, float>& now, const std::map<std::string, float>& before);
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
    // The action's bound keys or pad inputs are held, or a script holds it.
    static bool GetAction(Action action);
    // One of them went down in this frame.
    static bool GetActionDown(Action action);
    // The window lost the focus or was minimised in this frame.
    static bool FocusLost();
    // A gamepad was unplugged in this frame.
    static bool PadLost();
    // Asks every gamepad that can to rumble (strength 0..1) for `seconds`.
    static void Rumble(float strength, float seconds);
    static const InputState& State();
};

}  // namespace rb
