#pragma once

#include <string>

#include "platform/input/controls.hpp"

namespace rb {

// Whether SDL has a key (SDL_GetKeyFromName) or a game-controller button, trigger or stick axis
// of that name; a stick axis is named with its direction, "+leftx" or "-leftx". Needs no SDL
// subsystem started.
bool SdlKnowsInputName(InputDevice device, const std::string& name);

}  // namespace rb
