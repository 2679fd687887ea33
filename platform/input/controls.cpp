/*
 * Keeps two input names per action for keyboard and gamepad, stores them as JSON, and answers
 * whether an action is held or went down. Load starts from the defaults and lets ReadSection lay
 * each device's part of the file over them; Bind and ResetToDefaults change the table in memory
 * and then call Save. Held and Pressed work purely on the bindings and input state passed in.
 * Within a device a name sits in at most one place: ReadSection and Bindings::Bind keep that rule,
 * and Bind relies on it when it stops at the first match.
 */
#include "platform/input/controls.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/services/state_file.hpp"
#include "platform/storage/save_failures.hpp"

namespace rb {

namespace {

using nlohmann::json;

struct ActionNames {
    std::string_view key;
    std::string_view label;
};
// Indexed by Action, so the rows must stay in the order of that enum. The keys are what the file
// holds: changing one makes ReadSection report the old name and give the action its defaults.
constexpr ActionNames kActionNames[kActionCount] = {
    {"main_engine", "Main engine"},
    {"left_thruster", "Left thruster"},
    {"right_thruster", "Right thruster"},
    {"pause", "Pause / back"},
    {"restart", "Restart"},
};

constexpr InputDevice kDevices[] = {InputDevice::keyboard, InputDevice::gamepad};

const char* DeviceKey(InputDevice device) { return device == InputDevice::keyboard ? "keyboard" : "gamepad"; }

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

json ToJson(const Bindings& bindings) {
    json root = json::object();
    for (const InputDevice device : kDevices) {
        json& section = root[DeviceKey(device)] = json::object();
        for (std::size_t a = 0; a < kActionCount; ++a) {
            json& names = section[std::string(kActionNames[a].key)] = json::array();
            for (const std::string& name : bindings.Of(device)[a]) {
                // Empty places are not written, so a name in the second place alone, {"", "W"}, is
                // saved as ["W"] and comes back in the first.
                if (!name.empty()) names.push_back(name);
            }
        }
    }
    return root;
}

// One device's section of the file over the defaults: an action the section names takes the known
// names given for it (at most two, none bound twice); the others keep those of their defaults that
// no action of the file took.
Bindings::Table ReadSection(const json& section, InputDevice device, const Controls::NameCheck& known,
                            const std::string& file) {
    const std::string place = std::string("/") + DeviceKey(device);
    if (!section.is_object()) throw std::runtime_error(place + ": expected an object of actions");
    // Two kinds of trouble are kept apart: an unknown or surplus name is logged and skipped, while
    // a value of the wrong JSON type throws and gives up the whole read.
    const auto report = [&file](const std::string& at, const std::string& problem) {
        Log::Warning(file + " " + at + ": " + problem + "; left out");
    };
    Bindings::Table table;  // empty strings; "{}" here crashes clang 14
    std::array<bool, kActionCount> given{};
    // Names bound so far on this device, across its actions. It also catches a name listed twice
    // for the same action.
    std::vector<std::string> taken;
    for (const auto& [key, names] : section.items()) {
        const std::string at = place + "/" + key;
        // Named: clang 14 cannot capture a structured binding.
        const std::string& name = key;
        const auto* found = std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                         [&name](const ActionNames& a) { return a.key == name; });
        if (found == std::end(kActionNames)) {
            report(at, "no action is called so");
            continue;
        }
        const auto action = static_cast<std::size_t>(found - std::begin(kActionNames));
        if (!names.is_array()) throw std::runtime_error(at + ": expected a list of names");
        std::size_t slot = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string entry = at + "/" + std::to_string(i);
            if (!names[i].is_string()) throw std::runtime_error(entry + ": expected a name");
            const std::string name = names[i].get<std::string>();
            // Without a `known` check any name but the empty one passes.
            if (name.empty() || (known && !known(device, name))) {
                report(entry, std::string("no ") + (device == InputDevice::keyboard ? "key" : "gamepad input") +
                                  " is called \"" + name + "\"");
            } else if (Contains(taken, name)) {
                report(entry, "\"" + name + "\" is bound to another action already");
            } else if (slot == Bindings::kSlots) {
                // The surplus name is not added to `taken`, so a later action or a default may
                // still use it.
                report(entry, "an action takes two names at most");
            } else {
                // `slot` advances for accepted names alone, so a rejected first name leaves no
                // gap: the second then goes into place 0.
                table[action][slot++] = name;
                taken.push_back(name);
            }
        }
        // An action whose list is empty, or whose names were all rejected, counts as not given and
        // gets its defaults below.
        given[action] = slot > 0;
    }
    const Bindings::Table defaults = Bindings::Defaults().Of(device);
    // A second pass, because the names taken by the file are known only once the whole section is
    // read. If the file gives just "pause": ["W"], main_engine finds "W" of its defaults {"Up",
    // "W"} taken and ends up with "Up" alone.
    for (std::size_t a = 0; a < kActionCount; ++a) {
        if (given[a]) continue;
        std::size_t slot = 0;
        for (const std::string& name : defaults[a]) {
            if (name.empty() || Contains(taken, name)) continue;
            table[a][slot++] = name;
            taken.push_back(name);
        }
    }
    return table;
}

struct PadLabel {
    std::string_view input;
    std::string_view label;
};
constexpr PadLabel kPadLabels[] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"guide", "Guide"},
    {"start", "Start"},
    {"leftstick", "Left stick press"},
    {"rightstick", "Right stick press"},
    {"leftshoulder", "Left shoulder"},
    {"rightshoulder", "Right shoulder"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
    {"lefttrigger", "Left trigger"},
    {"righttrigger", "Right trigger"},
    {"-leftx", "Left stick left"},
    {"+leftx", "Left stick right"},
    {"-lefty", "Left stick up"},
    {"+lefty", "Left stick down"},
    {"-rightx", "Right stick left"},
    {"+rightx", "Right stick right"},
    {"-righty", "Right stick up"},
    {"+righty", "Right stick down"},
};

}  // namespace

std::string InputLabel(InputDevice device, const std::string& name) {
    if (name.empty()) return "\u2014";
    if (device == InputDevice::gamepad) {
        for (const PadLabel& p : kPadLabels) {
            if (p.input == name) return std::string(p.label);
        }
    }
    // Key names, and pad names the table lacks, are shown as they are.
    return name;
}

// The action indexes the table unchecked, so Action::Count must not be passed.
std::string_view ActionKey(Action action) { return kActionNames[static_cast<std::size_t>(action)].key; }

std::string_view ActionLabel(Action action) { return kActionNames[static_cast<std::size_t>(action)].label; }

Bindings Bindings::Defaults() {
    Bindings b;
    b.keyboard = {{{"Up", "W"}, {"Left", "A"}, {"Right", "D"}, {"Escape", ""}, {"R", ""}}};
    b.gamepad = {{{"a", "righttrigger"}, {"dpleft", "-leftx"}, {"dpright", "+leftx"}, {"start", "b"}, {"y", ""}}};
    return b;
}

// `slot` must be below kSlots; it is not checked. With the default keys, binding "A" to place 0 of
// MainEngine finds "A" in LeftThruster's second place, puts "Up" there, and returns {LeftThruster,
// "A", "Up"}.
std::optional<Bindings::Swap> Bindings::Bind(InputDevice device, Action action, std::size_t slot,
                                             const std::string& input) {
    Table& table = Of(device);
    std::string& chosen = table[static_cast<std::size_t>(action)][slot];
    if (chosen == input) return std::nullopt;
    for (std::size_t a = 0; a < kActionCount; ++a) {
        for (std::string& other : table[a]) {
            if (other != input) continue;
            other = chosen;
            // Built before `chosen` is overwritten, since `given` needs its old value.
            Swap swap{static_cast<Action>(a), input, chosen};
            chosen = input;
            return swap;
        }
    }
    chosen = input;
    return std::nullopt;
}

void Controls::Load(const NameCheck& known) {
    file = Engine::Current().DataDir() / kFileName;
    // Set before reading, so that a missing, damaged or unreadable file leaves the defaults in
    // force.
    bindings = Bindings::Defaults();
    const StateRead read = ReadJsonStateFile(file, "the controls file", [&](const json& root) {
        Bindings loaded = Bindings::Defaults();
        for (const InputDevice device : kDevices) {
            const auto section = root.find(DeviceKey(device));
            // A device the file does not mention keeps its defaults.
            if (section != root.end()) loaded.Of(device) = ReadSection(*section, device, known, file.string());
        }
        // Assigned only after both sections were read: if the gamepad section throws, the keyboard
        // section is not taken over by itself.
        bindings = loaded;
    });
    stuck = read == StateRead::stuck;
}

std::optional<Bindings::Swap> Controls::Bind(InputDevice device, Action action, std::size_t slot,
                                             const std::string& input) {
    auto swap = bindings.Bind(device, action, slot, input);
    // Saves even if nothing changed: an empty result means either that or a bind without a swap,
    // so the two cannot be told apart here.
    Save();
    return swap;
}

void Controls::ResetToDefaults() {
    bindings = Bindings::Defaults();
    Save();
}

void Controls::Save() {
    // The path is still empty if Load has not run.
    if (file.empty()) file = Engine::Current().DataDir() / kFileName;
    // The new bindings stay in memory and work; just the write is skipped.
    if (stuck) {
        Log::Warning("the controls file " + file.string() +
                     " is not overwritten in this run; the change lasts until the game ends");
        return;
    }
    // An empty string means the write succeeded.
    const std::string error = WriteJsonStateFile(file, ToJson(bindings));
    if (error.empty()) return;
    Log::Error("cannot save the controls to " + file.string() + ": " + error);
    SaveFailures::Record(error);
}

// A scripted action counts at once, whatever is bound to it.
bool Controls::Held(const Bindings& bindings, const InputState& input, Action action) {
    const auto a = static_cast<std::size_t>(action);
    if (input.scripted[a]) return true;
    for (const std::string& key : bindings.keyboard[a]) {
        if (!key.empty() && Contains(input.keysHeld, key)) return true;
    }
    for (const std::string& pad : bindings.gamepad[a]) {
        if (!pad.empty() && InputState::PadActive(input.pad, pad)) return true;
    }
    return false;
}

// Keys come from the list of this frame's presses, so a tap that is over before the frame still
// counts. Pad inputs have no such list and are compared with the last frame's values instead. A
// second input going down counts while the first is held. `scripted` is not consulted.
bool Controls::Pressed(const Bindings& bindings, const InputState& input, Action action) {
    const auto a = static_cast<std::size_t>(action);
    // The phone's back button pauses whatever the bindings say.
    if (action == Action::Pause && Contains(input.keysPressed, "AC Back")) return true;
    for (const std::string& key : bindings.keyboard[a]) {
        if (!key.empty() && Contains(input.keysPressed, key)) return true;
    }
    for (const std::string& pad : bindings.gamepad[a]) {
        if (!pad.empty() && InputState::PadActive(input.pad, pad) && !InputState::PadActive(input.padBefore, pad))
            return true;
    }
    return false;
}

// Falls through to the second place when the first is empty.
std::string Controls::KeyName(Action action) const {
    for (const std::string& key : bindings.keyboard[static_cast<std::size_t>(action)]) {
        if (!key.empty()) return key;
    }
    return "";
}

}  // namespace rb
