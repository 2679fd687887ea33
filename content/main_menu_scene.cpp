#include "content/main_menu_scene.hpp"

#include "content/progress_store.hpp"
#include "foundation/init_game.hpp"
#include "foundation/playtime_controller.hpp"
#include "platform/core/scene.hpp"

namespace rb {

void BuildMainMenuScene(Scene& scene) {
    // A store of the scene's own: the start-up object below survives only in its first copy.
    AddProgressStore(scene);

    AddStartup(scene);
}

void AddStartup(Scene& scene) {
    // Lives for the whole run once the first copy of it has started the game.
    GameObject& startup = scene.CreateObject("Startup");
    startup.AddComponent<InitGame>();
    startup.AddComponent<PlaytimeController>();
}

}  // namespace rb
