#include "startup/init_game.hpp"

#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "progress/file_manager.hpp"
#include "ui/menu/ui_main_menu_controller.hpp"

namespace rb {

PerRun<bool> InitGame::onlyOneController{false};

void InitGame::OnCreate() {
    if (onlyOneController) {
        Destroy(Object());
        return;
    }
    onlyOneController = true;
    FirstRunInitialisation();
    Engine::Current().DontDestroyOnLoad(Object());
    Time::SetVSyncCount(Constants::useVSync);
    Time::SetTargetFrameRate(Constants::fps);
}

void InitGame::FirstRunInitialisation() {
    // "Init" = 1 asks for a fresh start: every key gets its first-run value. Without "Init" (a new
    // store, or one whose "Init" was damaged and left out) only the keys that are missing as well
    // get theirs, so a damaged "Init" costs nothing the player set.
    // Known only as a whole number: an "Init" left as a fraction is as good as lost.
    const bool initKnown =
        PlayerPrefs::GetInt(Constants::PlayerPref_init, 0) == PlayerPrefs::GetInt(Constants::PlayerPref_init, 1);
    if (initKnown && PlayerPrefs::GetInt(Constants::PlayerPref_init, 1) != 1) return;
    const auto setInt = [initKnown](const char* key, int value) {
        if (initKnown || !PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
    };
    PlayerPrefs::SetInt(Constants::PlayerPref_init, 0);
    setInt(Constants::PlayerPref_sound, 1);
    setInt(Constants::PlayerPref_consent, 0);
    setInt(Constants::PlayerPref_gotConsent, 0);
    setInt(Constants::PlayerPref_stage, 0);
    setInt(Constants::PlayerPref_level, 0);
    setInt(Constants::PlayerPref_tutorial, 1);
    if (initKnown || !PlayerPrefs::HasKey(Constants::PlayerPref_playtime)) {
        PlayerPrefs::SetFloat(Constants::PlayerPref_playtime, 0.0f);
    }
    setInt(Constants::PlayerPref_adCounter, 0);
    setInt(Constants::PlayerPref_cameraZoomLevel, 0);
    setInt(Constants::PlayerPref_rateGameQuestion, 1);
    setInt(Constants::PlayerPref_ghost, 1);
    PlayerPrefs::Save();
}

void InitGame::OnStart() {
    if (PlayerPrefs::GetInt(Constants::PlayerPref_gotConsent) == 0 && UIMainMenuController::Instance) {
        UIMainMenuController::Instance->ShowConsentQuestion();
    }
    FileManager* store = FileManager::Inst.Get();
    if (store == nullptr) return;
    store->UnlockLevel(Stage::moon, 0);
    store->UnlockLevel(Stage::mars, 0);
    store->SaveGame();
}

}  // namespace rb
