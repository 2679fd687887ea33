/*
 * Connects the engine to the game's content. Scenes and templates are handed over as builder
 * functions under a scene name or template path, so none of them is built by this code itself;
 * levels, sounds and pictures go in through registration functions of their own. The local
 * services come last, and the online screens are installed on what that step returns.
 */
#include "content/content.hpp"

#include "content/art/art.hpp"
#include "content/flight_templates.hpp"
#include "content/game_scene.hpp"
#include "content/levels.hpp"
#include "content/main_menu_scene.hpp"
#include "content/message_templates.hpp"
#include "content/online_screens.hpp"
#include "content/sounds.hpp"
#include "content/transition_template.hpp"
#include "flight/explosion.hpp"
#include "flight/meteorit_spawner.hpp"
#include "foundation/constants.hpp"
#include "online/local_services.hpp"
#include "platform/core/engine.hpp"
#include "platform/storage/data_dir.hpp"
#include "ui/game/animated_text.hpp"
#include "ui/game/toast.hpp"
#include "ui/menu/scene_transition.hpp"

namespace rb {

void RegisterContent(Engine& engine) {
    engine.RegisterScene(Constants::Scene_MainMenu, BuildMainMenuScene);
    engine.resources.AddTemplate(AnimatedText::kTemplatePath, BuildAnimatedTextTemplate);
    engine.resources.AddTemplate(Toast::kTemplatePath, BuildToastMessageTemplate);
    engine.resources.AddTemplate(SceneTransition::kTemplatePath, BuildSceneTransitionTemplate);
    engine.RegisterScene(Constants::Scene_Game, BuildGameScene);
    engine.resources.AddTemplate(kRocketTemplatePath, BuildRocketTemplate);
    engine.resources.AddTemplate(MeteoritSpawner::kTemplatePath, BuildMeteoritTemplate);
    engine.resources.AddTemplate(Explosion::kTemplatePath, BuildExplosionTemplate);
    RegisterLevels(engine.resources);
    RegisterSounds(engine);
    art::RegisterPictures(engine, AssetDir() / art::kBakedDir);
    // The inner call runs first, so the services are installed before the screens that receive
    // them.
    InstallOnlineScreens(InstallLocalServices(engine));
}

}  // namespace rb
