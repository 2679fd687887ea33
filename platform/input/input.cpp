/*
 * Turns key, gamepad and pointer events into per-frame state and answers the game's questions
 * about it. BeginFrame must run before a frame's events: it clears the one-frame marks and copies
 * `pad` to `padBefore`, after which SetKey, SetPad and SetPointer record changes. Menu keys are
 * fed from two sides, by key name through kMenuKeys and by pad input through kMenuPad, and both
 * end in SetKey(Key, bool). The static Input functions read the current engine's state, and those
 * for keys and actions answer false while the game is held.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/core/engine.hpp"
#include "platform/input/controls.hpp"

namespace rb {

namespace {

struct MenuKey {
    std::string_view name;
    Key key;
};
// SDL's names of the menus' keys; the first of each Key is its KeyName.
constexpr MenuKey kMenuKeys[] = {
    {"Up", Key::Up},         {"Down", Key::Down},           {"Left", Key::Left},
    {"Right", Key::Right},   {"Escape", Key::Back},         {"AC Back", Key::Back},
    {"Tab", Key::Tab},       {"Left Shift", Key::Shift},    {"Right Shift", Key::Shift},
    {"Return", Key::Submit}, {"Keypad Enter", Key::Submit}, {"Space", Key::Submit},
    {"F3", Key::F3},
};

// The pad's inputs that stand for the menus' keys: the D-pad, the left stick pushed past the
// dead zone, A and B.
struct MenuPadInput {
    std::string_view input;
    Key key;
};
constexpr MenuPadInput kMenuPad[] = {
    {"dpup", Key::Up},     {"-lefty", Key::Up},   {"dpdown", Key::Down},   {"+lefty", Key::Down},
    {"dpleft", Key::Left}, {"-leftx", Key::Left}, {"dpright", Key::Right}, {"+leftx", Key::Right},
    {"a", Key::Submit},    {"b", Key::Back},
};

}  // namespace

std::string_view KeyName(Key key) {
    for (const MenuKey& k : kMenuKeys) {
        if (k.key == key) return k.name;
    }
    return {};
}

// Marks changes alone: a repeated "down" for a held key sets no new press. A press and release
// within one frame leave both marks set, with `held` false.
void InputState::SetKey(Key key, bool down) {
    const auto i = static_cast<std::size_t>(key);
    if (down && !held[i]) pressed[i] = true;
    if (!down && held[i]) released[i] = true;
    held[i] = down;
}

void InputState::SetKey(std::string_view name, bool down) {
    const auto held = std::find(keysHeld.begin(), keysHeld.end(), name);
    // A key's auto-repeat finds the name already listed, so keysPressed gets it once per real
    // press.
    if (down && held == keysHeld.end()) {
        keysHeld.emplace_back(name);
        keysPressed.emplace_back(name);
        touchMode = false;
    }
    if (!down && held != keysHeld.end()) keysHeld.erase(held);
    for (const MenuKey& k : kMenuKeys) {
        if (k.name == name) SetKey(k.key, down);
    }
}

void InputState::ReleaseKeys() {
    // Goes through SetKey so that held keys get their `released` mark; clearing the array would
    // lose it.
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) SetKey(static_cast<Key>(k), false);
    keysHeld.clear();
}

bool InputState::PadActive(const std::map<std::string, float>& pad, std::string_view input) {
    // Asked for every bound pad input of every action in every frame, mostly with no pad in use.
    if (pad.empty()) return false;
    const bool half = !input.empty() && (input.front() == '+' || input.front() == '-');
    const auto it = pad.find(std::string(half ? input.substr(1) : input));
    // An input missing from the map is at rest.
    if (it == pad.end()) return false;
    // The sign picks the side: with leftx at -0.5, "-leftx" gives 0.5 > 0.35 and is active, while
    // "+leftx" gives -0.5 and is not.
    if (half) return (input.front() == '+' ? it->second : -it->second) > kStickDeadZone;
    if (input.ends_with("trigger")) return it->second > kTriggerThreshold;
    return it->second >= 0.5f;
}

std::string InputState::NewPadInput(const std::map<std::string, float>& now,
                                    const std::map<std::string, float>& before) {
    // The map is sorted by name, so of several new inputs the first by name is returned, not the
    // earliest pressed.
    for (const auto& [name, value] : now) {
        const bool stick = name == "leftx" || name == "lefty" || name == "rightx" || name == "righty";
        // The value's sign makes the direction: leftx going from 0.2 to -0.6 yields "-leftx".
        const std::string input = stick ? (value < 0.0f ? "-" : "+") + name : name;
        if (PadActive(now, input) && !PadActive(before, input)) return input;
    }
    return "";
}

void InputState::SetPad(const std::string& name, float value) {
    bool before[std::size(kMenuPad)];
    // States from before the change, so that SetKey is called for crossings alone. Sending every
    // resting input as "up" would let go of an arrow held on the keyboard. A stick going from 0.3
    // to 0.5 presses Right once; from 0.5 to 0.8 it does nothing.
    for (std::size_t i = 0; i < std::size(kMenuPad); ++i) before[i] = PadActive(pad, kMenuPad[i].input);
    if (value == 0.0f) {
        // Keeps the map empty with no input in use, which PadActive's early exit counts on.
        pad.erase(name);
    } else {
        pad[name] = value;
    }
    // Stick drift inside the dead zone must not end touch mode.
    if (std::abs(value) > kStickDeadZone) touchMode = false;
    for (std::size_t i = 0; i < std::size(kMenuPad); ++i) {
        const bool now = PadActive(pad, kMenuPad[i].input);
        if (now != before[i]) SetKey(kMenuPad[i].key, now);
    }
}

void InputState::SetPointer(int id, Vec2 position, bool down) {
    auto it = std::find_if(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; });
    if (it == pointers.end()) {
        pointers.push_back({id, position, false, false, false});
        // push_back may move the elements, so the iterator is taken anew.
        it = pointers.end() - 1;
    }
    it->position = position;
    if (down && !it->held) {
        it->pressed = true;
        if (id != kMouse) touchMode = true;
    }
    if (!down && it->held) it->released = true;
    it->held = down;
}

void InputState::RemoveMouse() {
    // A mouse released in this frame stays, so that its release can still be seen.
    std::erase_if(pointers, [](const PointerState& p) { return p.id == kMouse && !p.held && !p.released; });
}

// The result points into `pointers` and is invalid once pointers are added or removed.
const PointerState* InputState::Pointer(int id) const {
    const auto it = std::find_if(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; });
    return it == pointers.end() ? nullptr : &*it;
}

void InputState::BeginFrame() {
    focusLost = false;
    padLost = false;
    keysPressed.clear();
    padBefore = pad;
    pressed.fill(false);
    released.fill(false);
    // A lifted finger has been visible for one frame with `released` set and goes now; the mouse
    // stays, as it still points somewhere when no button is down.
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

bool Input::GetAction(Action action) {
    Engine& engine = Engine::Current();
    return !Time::GameHeld() && Controls::Held(engine.System<Controls>().Current(), engine.input, action);
}

bool Input::GetActionDown(Action action) {
    Engine& engine = Engine::Current();
    return !Time::GameHeld() && Controls::Pressed(engine.System<Controls>().Current(), engine.input, action);
}

bool Input::FocusLost() { return Engine::Current().input.focusLost; }

bool Input::PadLost() { return Engine::Current().input.padLost; }

void Input::Rumble(float strength, float seconds) {
    InputState::Rumble& ask = Engine::Current().input.rumble;
    // Zero or a negative strength cannot beat the initial 0, and an equal ask leaves the earlier
    // one with its duration.
    if (strength <= ask.strength) return;
    ask = {std::min(strength, 1.0f), seconds};
}

const InputState& Input::State() { return Engine::Current().input; }

}  // namespace rb
