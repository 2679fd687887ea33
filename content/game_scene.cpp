#include "content/game_scene.hpp"

#include "content/game_interface.hpp"
#include "content/levels.hpp"
#include "content/looks.hpp"
#include "content/progress_store.hpp"
#include "content/sounds.hpp"
#include "flight/flight_recorder.hpp"
#include "flight/init_level.hpp"
#include "foundation/constants.hpp"
#include "foundation/stage.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/storage/preferences.hpp"
#include "presentation/camera_background_color.hpp"
#include "presentation/camera_controller.hpp"

namespace rb {

void BuildGameScene(Scene& scene) {
    // First: it seeds the gameplay stream before anything draws from it, and the camera takes a
    // replay's zoom from it.
    scene.CreateObject("FlightRecorder").AddComponent<FlightRecorder>().data.levelHash =
        CurrentLevelHash(static_cast<Stage>(PlayerPrefs::GetInt(Constants::PlayerPref_stage)), SelectedLevel());
    // Before the level: a win stores its points through it.
    AddProgressStore(scene);
    // A level opened straight from the command line has music too.
    AddMusic(scene);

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
    init.data.levelMoon = LevelResourcePaths(Stage::moon);
    init.data.levelMars = LevelResourcePaths(Stage::mars);

    AddGhost(scene);
    AddGameInterface(scene);
}

}  // namespace rb
