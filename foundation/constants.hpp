#pragma once

#include <array>
#include <string>

#include "foundation/stage.hpp"
#include "platform/core/math.hpp"

namespace rb {

// Every fixed value of the game. Per-stage tables have four entries: moon, mars, space, saturn.
class Constants {
public:
    // Vertical gravity of each stage, world units per second squared.
    static constexpr std::array<float, kStageCount> Gravity{-2.0f, -5.0f, -0.5f, -6.0f};
    // Scaling of the rocket's engine forces per stage.
    static constexpr std::array<float, kStageCount> RocketAdjust{1.0f, 2.0f, 0.5f, 3.0f};
    static constexpr std::array<Color, kStageCount> StageColor{
        Color{0.6392157f, 0.1529412f, 0.7686275f, 1.0f}, Color{0.7686275f, 0.282353f, 0.1215f, 1.0f},
        Color{0.7686275f, 0.282353f, 0.1215f, 1.0f}, Color{0.7686275f, 0.282353f, 0.1215f, 1.0f}};
    static constexpr std::array<const char*, kStageCount> BackgroundSpritePaths{"Backgrounds/Moon", "Backgrounds/Mars",
                                                                                "Backgrounds/Mars", "Backgrounds/Mars"};

    // Orthographic half-height of the camera view in world units, by the preference "CameraZoom".
    static constexpr std::array<int, 2> CameraZoomLevelSizes{12, 15};

    static constexpr float LevelsPerStage = 40.0f;
    static constexpr int numberOfRanks = 10;
    static constexpr int maxPointsPerLevel = 1000;
    // Seconds the rocket must stand on the platform.
    static constexpr int stayTime = 4;

    // Points lost per second of level time, before weighting.
    static constexpr float WinPara_DecreasePerSec = 20.0f;
    static constexpr float WinPara_MultiplierTime = 0.7f;
    static constexpr float WinPara_MultiplierFuel = 0.3f;

    static constexpr int fps = 60;
    static constexpr int useVSync = 0;
    static constexpr float minPitch = 0.6f;
    static constexpr bool Debug = false;

    static constexpr const char* Scene_MainMenu = "MainMenu";
    static constexpr const char* Scene_Game = "Game";

    static constexpr const char* PathMoon = "Moon";
    static constexpr const char* PathMars = "Mars";
    static constexpr const char* PathSpace = "Space";
    static constexpr const char* PathSaturn = "Saturn";

    static constexpr const char* Remote_AdIntervall = "adIntervall";
    static constexpr const char* Remote_RTimer = "rTimer";
    static constexpr const char* FBEventSkipLevel = "event_skip_level";
    static constexpr const char* FBUnlockedLevel = "event_unlocked_level";

    static constexpr const char* PlayerPref_init = "Init";
    static constexpr const char* PlayerPref_sound = "Sound";
    static constexpr const char* PlayerPref_consent = "Consent";
    static constexpr const char* PlayerPref_gotConsent = "GotConsent";
    static constexpr const char* PlayerPref_stage = "Stage";
    static constexpr const char* PlayerPref_level = "Level";
    static constexpr const char* PlayerPref_playtime = "Playtime";
    static constexpr const char* PlayerPref_tutorial = "Tutorial";
    static constexpr const char* PlayerPref_adCounter = "ACnt";
    static constexpr const char* PlayerPref_cameraZoomLevel = "CameraZoom";
    static constexpr const char* PlayerPref_rateGameQuestion = "RateGameQuestion";
    // 1: a flight shows the ghost of the level's best landing beside the rocket; 0: no ghosts.
    static constexpr const char* PlayerPref_ghost = "Ghost";

    // The advertising account's identifiers: deployment settings read from
    // assets/settings/deployment.json.
    static const std::string& AdMob_AppId();
    static const std::string& AdMob_Banner();
    static const std::string& AdMob_Interstitial();
    static const std::string& AdMob_Reward();
    static const std::string& AdMob_TestDevice();
};

}  // namespace rb
