#include "content/game_scene.hpp"

#include "content/levels.hpp"
#include "content/looks.hpp"
#include "content/progress_store.hpp"
#include "flight/init_level.hpp"
#include "online/local_services.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "presentation/camera_background_color.hpp"
#include "presentation/camera_controller.hpp"

namespace rb {

void BuildGameScene(Scene& scene) {
    // Before the level: a win stores its points through it.
    AddProgressStore(scene);
    // Before the level set-up, which reports the level start to them. Coming from the menu these
    // copies go at once; a level opened directly starts the services here and keeps them.
    AddOnlineControllers(scene.CreateObject("OnlineServices"));

    GameObject& camera = scene.CreateObject("Main Camera");
    camera.tag = Camera::kMainTag;
    // At the bottom of the playing field until the controller takes over.
    camera.SetLocalPosition(Vec3{0.0f, 13.5f, CameraController::kCameraZ});
    camera.AddComponent<Camera>();
    camera.AddComponent<CameraController>();
    camera.AddComponent<CameraBackgroundColor>();
    AddBackdrops(scene);

    GameObject& setup = scene.CreateObject("InitLevel");
    InitLevel& init = setup.AddComponent<InitLevel>();
    init.data.levelMoon = LevelResourcePaths("moon");
    init.data.levelMars = LevelResourcePaths("mars");
}

}  // namespace rb
