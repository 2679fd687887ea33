/*
 * Does the start-up work: the first object created claims a shared flag, writes the default
 * preferences, stays alive across scene loads and sets the frame pacing, while one that finds the
 * flag set destroys itself. OnStart then unlocks the first level of moon and mars in the store and
 * saves.
 */
#include "foundation/init_game.hpp"

#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "progress/file_manager.hpp"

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
    // A missing key reads as 1, so the first start writes the defaults. The 0 stored next makes
    // later starts return here, which keeps the player's own settings.
    if (PlayerPrefs::GetInt(Constants::PlayerPref_init, 1) != 1) return;
    PlayerPrefs::SetInt(Constants::PlayerPref_init, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_sound, 1);
    PlayerPrefs::SetInt(Constants::PlayerPref_consent, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_gotConsent, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_level, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, 1);
    PlayerPrefs::SetFloat(Constants::PlayerPref_playtime, 0.0f);
    PlayerPrefs::SetInt(Constants::PlayerPref_adCounter, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_cameraZoomLevel, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_rateGameQuestion, 1);
    PlayerPrefs::Save();
}

void InitGame::OnStart() {
    FileManager* store = FileManager::Inst.Get();
    if (store == nullptr) return;
    store->UnlockLevel(Stage::moon, 0);
    store->UnlockLevel(Stage::mars, 0);
    store->SaveGame();
}

}  // namespace rb
