#include "foundation/stage.hpp"

#include "foundation/class_extensions.hpp"
#include "foundation/constants.hpp"

namespace rb {

const char* StageDisplayName(Stage stage) {
    switch (stage) {
        case Stage::moon: return "moon";
        case Stage::mars: return "mars";
        case Stage::space: return "space";
        case Stage::saturn: return "saturn";
        case Stage::none: break;
    }
    return "none";
}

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
