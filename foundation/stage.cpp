#include "foundation/stage.hpp"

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

}  // namespace rb
