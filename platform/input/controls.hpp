#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"

namespace rb {

// The action's name in controls.json ("main_engine") and the label the Controls screen gives it.
std::string_view ActionKey(Action action);
std::string_view ActionLabel(Action action);

// Keys go by SDL's key names ("Up", "W", "Escape"); a gamepad's inputs by SDL's game-controller
// names: a button ("a", "start", "dpleft"), a trigger ("righttrigger", counted past half its
// travel) or a stick's axis with the direction it is pushed ("-leftx", "+leftx", counted past the
// dead zone).
enum class InputDevice { keyboard, gamepad };

// The keys and pad inputs of every action: two places each per device, "" for an empty one.
struct Bindings {
    static constexpr std::size_t kSlots = 2;
    using Slots = std::array<std::string, kSlots>;
    using Table = std::array<Slots, kActionCount>;

    Table keyboard;
    Table gamepad;

    // Up and W, Left and A, Right and D, Escape, R; A or the right trigger, the D-pad or the left
    // stick, Start or B, Y.
    static Bindings Defaults();

    Table& Of(InputDevice device) { return device == InputDevice::keyboard ? keyboard : gamepad; }
    const Table& Of(InputDevice device) const { return device == InputDevice::keyboard ? keyboard : gamepad; }

    // What a bind moved: `input` had been in the other place, which now holds `given` (what the
    // chosen place had before, "" for nothing).
    struct Swap {
        Action action;
        std::string input;
        std::string given;
    };
    // Puts `input` into place `slot` of `action`. When another place held it, that place takes what
    // this one had: a swap, returned. Nothing changes for an input the place already holds.
    std::optional<Swap> Bind(InputDevice device, Action action, std::size_t slot, const std::string& input);

    bool operator==(const Bindings&) const = default;
};

// How the Controls screen names an input: the key's own name, a pad's "A", "D-pad left",
// "Left stick left", "Right trigger"; "—" for an empty place.
std::string InputLabel(InputDevice device, const std::string& name);

// The player's bindings and what they make of the frame's input. They live in the data directory
// as controls.json, read at start and written after every change, like the other files the game
// keeps there: a damaged file is moved aside and the defaults are used, an action the file leaves
// out keeps its defaults, and a name no key or button has is reported and left out.
class Controls : public EngineSystem {
public:
    static constexpr const char* kFileName = "controls.json";

    // Whether a key or gamepad input of that name exists; the window's backend knows.
    using NameCheck = std::function<bool(InputDevice device, const std::string& name)>;

    // Reads the file of the engine's data directory; every name is taken for known without `known`.
    void Load(const NameCheck& known = {});
    const Bindings& Current() const { return bindings; }
    // Binds as Bindings::Bind does and writes the file.
    std::optional<Bindings::Swap> Bind(InputDevice device, Action action, std::size_t slot, const std::string& input);
    void ResetToDefaults();

    // A bound key or pad input of the action is held in `input`, or a script holds the action.
    static bool Held(const Bindings& bindings, const InputState& input, Action action);
    // One of them went down in this frame.
    static bool Pressed(const Bindings& bindings, const InputState& input, Action action);
    // The first key bound to the action, as the player reads it; "" when it has none.
    std::string KeyName(Action action) const;

private:
    void Save();

    std::filesystem::path file;
    Bindings bindings = Bindings::Defaults();
    // The file could not be read and was not moved aside: it is not overwritten in this run.
    bool stuck = false;
};

}  // namespace rb
