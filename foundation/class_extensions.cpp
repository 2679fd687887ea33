/*
 * Maps a stage to its capitalised name from Constants; Stage::none and values outside the enum
 * leave the switch and give "error".
 */
#include "foundation/class_extensions.hpp"

#include "foundation/constants.hpp"

namespace rb {

std::string ClassExtensions::GetStageName(Stage currStage) {
    switch (currStage) {
        case Stage::moon: return Constants::PathMoon;
        case Stage::mars: return Constants::PathMars;
        case Stage::space: return Constants::PathSpace;
        case Stage::saturn: return Constants::PathSaturn;
        case Stage::none: break;
    }
    return "error";
}

}  // namespace rb
