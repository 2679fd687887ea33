#include "content/content.hpp"

#include "content/main_menu_scene.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"

namespace rb {

void RegisterContent(Engine& engine) {
    engine.RegisterScene(Constants::Scene_MainMenu, BuildMainMenuScene);
}

}  // namespace rb
