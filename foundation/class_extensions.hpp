#pragma once

#include <string>

#include "foundation/stage.hpp"

namespace rb {

class ClassExtensions {
public:
    // "Moon", "Mars", "Space" or "Saturn"; "error" for any other value.
    static std::string GetStageName(Stage currStage);
};

}  // namespace rb
