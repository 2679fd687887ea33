#include "platform/backend/sdl/sdl_input_names.hpp"

#include <SDL.h>

namespace rb {

bool SdlKnowsInputName(InputDevice device, const std::string& name) {
    if (device == InputDevice::keyboard) return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
    if (SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID) return true;
    const bool half = !name.empty() && (name.front() == '+' || name.front() == '-');
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str() + (half ? 1 : 0));
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
    // A trigger runs one way only; a stick's axis is bound by the direction it is pushed.
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    return trigger != half;
}

}  // namespace rb
