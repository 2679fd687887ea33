#pragma once

#include <string>

#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/animator.hpp"
#include "platform/storage/preferences.hpp"
#include "tests/support/saved_progress.hpp"
#include "tests/support/ui_driver.hpp"
#include "ui/menu/scene_transition.hpp"
#include "ui/menu/ui_main_menu_controller.hpp"

namespace rb::test {

// A returning player's preferences: the consent answered, the tutorial seen, no rating due.
inline constexpr const char* kReturningPlayer =
    R"({"floats": {"Playtime": 120}, "ints": {"Init": 0, "Sound": 1, "Consent": 0, "GotConsent": 1, "Stage": 0,
    "Level": 0, "Tutorial": 0, "ACnt": 0, "CameraZoom": 0, "RateGameQuestion": 0}})";

// The game started on a fresh data folder (or one holding `prefs`, the text of "prefs.json"),
// showing its menu; a player at the mouse and keys.
class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(const char* prefs = nullptr)
        : seeded(prefs != nullptr && (WriteText(dir.Path() / "prefs.json", prefs), true)) {
        RegisterContent(*engine);
        engine->LoadScene(Constants::Scene_MainMenu);
        engine.Frames(2);
    }

    UIMainMenuController& Menu() { return *UIMainMenuController::Instance.Get(); }
    // An object of the menu's interface by its path below the canvas ("StageMoon/Levels/Level1").
    GameObject& Ui(const std::string& path) {
        GameObject* canvas = Scenes::FindWithTag(SceneTransition::kCanvasTag);
        GameObject* found = canvas != nullptr ? canvas->Find(path) : nullptr;
        if (found == nullptr) throw std::runtime_error("no interface object " + path);
        return *found;
    }
    const Animator& AnimatorOf(const std::string& path) { return *Ui(path).GetComponent<Animator>(); }
    // Answers the first start's consent question (no) and lets it slide away.
    void DismissConsent() {
        Settle();
        player.Click(Ui("ConsentQuestion/Card/No"));
        Settle();
    }
    // Lets every slide finish.
    void Settle() { engine.Seconds(0.6); }
    // The preferences as saved on disk.
    Preferences Saved() { return test::SavedPrefs(dir.Path()); }

    TempDir dir;
    bool seeded;  // before the engine, which reads the preferences
    TestEngine engine{dir.Path()};
    UiDriver player{engine};
};

}  // namespace rb::test
