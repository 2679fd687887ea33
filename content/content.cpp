#include "content/content.hpp"

#include "content/main_menu_scene.hpp"
#include "content/message_templates.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "ui/game/animated_text.hpp"
#include "ui/game/toast.hpp"

namespace rb {

void RegisterContent(Engine& engine) {
    engine.RegisterScene(Constants::Scene_MainMenu, BuildMainMenuScene);
    engine.resources.AddTemplate(AnimatedText::kTemplatePath, BuildAnimatedTextTemplate);
    engine.resources.AddTemplate(Toast::kTemplatePath, BuildToastMessageTemplate);
}

}  // namespace rb
