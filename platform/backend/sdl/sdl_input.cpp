/*
 * Feeds SDL's keyboard, window and game-controller events into one InputState and sends rumble
 * back to the pads. Handle sorts events by type; pad events go to Impl, which keeps what each open
 * pad holds down and writes one merged value per input name. A pad therefore has to pass through
 * Added before its button and axis events count. PlayRumble runs the other way, from the
 * InputState to every open pad.
 */
#include "platform/backend/sdl/sdl_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"

namespace rb {

namespace {

constexpr float kAxisRange = 32767.0f;

}  // namespace

struct SdlInput::Impl {
    struct Pad {
        // Pad copies this pointer freely and closes nothing itself; Removed and ~Impl do the
        // closing.
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::map<std::string, float> values;  // by SDL's name; buttons 1, axes -1..1
    };
    std::vector<Pad> pads;

    ~Impl() {
        for (Pad& pad : pads) SDL_GameControllerClose(pad.controller);
    }

    Pad* Find(SDL_JoystickID id) {
        const auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; });
        return it == pads.end() ? nullptr : &*it;
    }

    // The input as all pads together have it: the one pushed furthest.
    void Merge(const std::string& name, InputState& input) const {
        // Stays 0 when no pad holds the input, which releases it. With one pad at -0.4 and another
        // at 0.3 the result is -0.4; on a tie the pad added earlier wins.
        float value = 0.0f;
        for (const Pad& pad : pads) {
            const auto it = pad.values.find(name);
            if (it != pad.values.end() && std::abs(it->second) > std::abs(value)) value = it->second;
        }
        input.SetPad(name, value);
    }

    void Set(SDL_JoystickID id, const char* name, float value, InputState& input) {
        Pad* pad = Find(id);
        if (pad == nullptr || name == nullptr) return;
        // Inputs at rest are dropped, so `values` lists just what is held and Removed has only
        // those to merge again.
        if (value == 0.0f) {
            pad->values.erase(name);
        } else {
            pad->values[name] = value;
        }
        Merge(name, input);
    }

    // Takes a device index, as SDL's added event carries, whereas Set and Removed take instance
    // ids. A device already in `pads` is skipped, so each entry stands for one open and one close.
    void Added(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) return;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) return;
        pads.push_back({controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), {}});
    }

    void Removed(SDL_JoystickID id, InputState& input) {
        const auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; });
        if (it == pads.end()) return;
        // Copied because erasing the pad destroys its map. The merge has to follow the erase, or
        // the departed pad's values would still count and its buttons stay down.
        const std::map<std::string, float> held = it->values;
        SDL_GameControllerClose(it->controller);
        pads.erase(it);
        for (const auto& [name, value] : held) Merge(name, input);
        input.padLost = true;
    }
};

SdlInput::SdlInput() : impl(std::make_unique<Impl>()) {}

SdlInput::~SdlInput() = default;

bool SdlInput::Start(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool SdlInput::Handle(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const char* name = SDL_GetKeyName(event.key.keysym.sym);
            // SDL gives an empty name to a key it cannot name; such a key changes nothing, yet the
            // event counts as handled.
            if (*name != '\0') input.SetKey(std::string_view(name), event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the focus never report it.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseKeys();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                input.focusLost = true;
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) input.RemoveMouse();
            return true;
        case SDL_CONTROLLERDEVICEADDED: impl->Added(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: impl->Removed(event.cdevice.which, input); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            impl->Set(event.cbutton.which,
                      SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button)),
                      event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f, input);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axes run from -32768 to 32767, so full negative divides to just under -1 and
            // is clamped.
            impl->Set(event.caxis.which,
                      SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis)),
                      std::clamp(static_cast<float>(event.caxis.value) / kAxisRange, -1.0f, 1.0f), input);
            return true;
        default: return false;
    }
}

void SdlInput::PlayRumble(InputState& input) {
    if (input.rumble.strength <= 0.0f) return;
    // Strength 0.5 gives 32767.5, rounded to 32768 of 65535.
    const auto motor = static_cast<Uint16>(std::lround(std::clamp(input.rumble.strength, 0.0f, 1.0f) * 0xFFFF));
    const auto ms = static_cast<Uint32>(std::lround(std::max(input.rumble.seconds, 0.0f) * 1000.0f));
    for (const Impl::Pad& pad : impl->pads) SDL_GameControllerRumble(pad.controller, motor, motor, ms);
    input.rumble = {};
}

int SdlInput::PadCount() const { return static_cast<int>(impl->pads.size()); }

}  // namespace rb
