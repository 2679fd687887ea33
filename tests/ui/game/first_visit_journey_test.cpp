#include <gtest/gtest.h>

#include <string>

#include "app/autopilot.hpp"
#include "content/content.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "foundation/number_format.hpp"
#include "platform/render/animator.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/saved_progress.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/ui_driver.hpp"
#include "ui/game/ui_game_controller.hpp"
#include "ui/game/ui_tutorial.hpp"
#include "ui/game/ui_win_panel_controller.hpp"
#include "ui/menu/scene_transition.hpp"

namespace rb {
namespace {

// A new player's first minutes on a fresh data directory, through clicks and keys only: the
// tutorial, a won level, the next level, a crash, a restart and the way back to the menu. The
// preferences file and the save files are read back from the disk after every step.
class FirstVisitJourney : public ::testing::Test {
protected:
    void SetUp() override { RegisterContent(*engine); }

    Preferences SavedPrefs() { return test::SavedPrefs(dir.Path()); }
    StageData SavedMoon() {
        const auto moon = test::SavedStage(dir.Path(), Constants::PathMoon);
        EXPECT_TRUE(moon) << "the moon's save file";
        return moon.value_or(StageData{});
    }
    GameObject& Screen(const std::string& path) {
        GameObject* found = UIGameController::Instance ? UIGameController::Instance->Object().Find(path) : nullptr;
        if (found == nullptr) throw std::runtime_error("no " + path + " on the game screen");
        return *found;
    }
    std::string TextOf(const std::string& path) { return Screen(path).GetComponent<TextLabel>()->Text(); }
    // Runs frames until `done` holds, at most `seconds` of game time.
    template <class Done>
    bool Until(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            ui.Frames(1);
        }
        return done();
    }
    // Waits for the scene `name` to replace the one on screen now, and for the cover that reveals
    // it to be gone (it would take the presses).
    bool InScene(const char* name) {
        const Scene* before = &engine->ActiveScene();
        const bool loaded =
            Until([&] { return &engine->ActiveScene() != before && engine->ActiveScene().Name() == name; }, 5.0);
        return loaded &&
               Until([&] { return engine->ActiveScene().Root().GetComponentInChildren<SceneTransition>() == nullptr; },
                     2.0);
    }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    test::UiDriver ui{engine};
};

TEST_F(FirstVisitJourney, TutorialWinNextLevelCrashRestartAndMenu) {
    // The first start: the menu's start-up sets up the preferences and the first levels.
    engine->LoadScene(Constants::Scene_MainMenu);
    ui.Frames(2);
    EXPECT_EQ(SavedPrefs().GetInt("Init", -1), 0);
    EXPECT_EQ(SavedPrefs().GetInt("Tutorial", -1), 1);
    EXPECT_TRUE(SavedMoon().levels[0].isUnlocked);
    EXPECT_FALSE(SavedMoon().levels[1].isUnlocked);

    // Into the game as the stage panel's start button does: "Stage" and "Level" are moon 1.
    SceneTransition::StartTransition(Constants::Scene_Game);
    ASSERT_TRUE(InScene(Constants::Scene_Game));
    ASSERT_TRUE(Screen("Tutorial").GetComponent<UITutorial>()) << "the first game scene is the tutorial";
    EXPECT_EQ(SavedPrefs().GetInt("Tutorial", -1), 0) << "cleared and saved on its first frame";
    EXPECT_FALSE(Rocket::Instance);

    // Every panel's next button, once it shows.
    UITutorial& tutorial = *Screen("Tutorial").GetComponent<UITutorial>();
    const std::size_t panels = tutorial.data.tutorialPanels.size();
    for (std::size_t i = 0; i < panels; ++i) {
        GameObject& next = *tutorial.data.tutorialPanels[i]->Find(UITutorial::kNextButton);
        ASSERT_TRUE(Until([&] { return next.ActiveInHierarchy(); }, 4.2)) << "panel " << i;
        ui.Frames(30);
        ui.Click(next);
    }
    ASSERT_TRUE(InScene(Constants::Scene_Game));
    ASSERT_TRUE(Rocket::Instance) << "the last panel loads a normal level";
    EXPECT_FALSE(UIGameController::Instance->IsTutorial());
    EXPECT_EQ(SavedPrefs().GetInt("Stage", -1), 0);
    EXPECT_EQ(SavedPrefs().GetInt("Level", -1), 0);

    // The autopilot flies through the on-screen controls the movement buttons set.
    Autopilot autopilot;
    ASSERT_TRUE(Until(
        [&] {
            if (Rocket::Instance && !Rocket::Instance->DisableMovement()) autopilot.Drive();
            return Rocket::Instance && Rocket::Instance->DisableMovement();
        },
        60.0));
    ASSERT_TRUE(Rocket::Instance->Object().ActiveSelf()) << "won, not crashed";
    const float points = Rocket::Instance->Points();
    EXPECT_GT(points, 0.0f);
    EXPECT_EQ(TextOf("WinPanel/TxtPoints"), "Level Points: " + NumberFormat::General(points));
    EXPECT_EQ(TextOf("WinPanel/TxtStagePoints"), "Planet Points: " + NumberFormat::General(points));
    ui.Frames(31);
    EXPECT_EQ(Screen("WinPanel").GetComponent<Animator>()->CurrentStateName(), UIWinPanelController::kHighscoreSlideIn)
        << "the first landing is a new best";
    EXPECT_EQ(SavedMoon().levels[0].points, points);
    EXPECT_TRUE(SavedMoon().levels[1].isUnlocked);

    ui.Frames(30);
    ui.Click(Screen("WinPanel/NextLevel"));
    EXPECT_EQ(SavedPrefs().GetInt("Level", -1), 1);
    ASSERT_TRUE(InScene(Constants::Scene_Game));
    EXPECT_EQ(TextOf("PausePanel/Title"), "moon 2");

    // Straight up on the main engine's button until the rocket leaves the view.
    ui.PointerDown(1, test::CentreOf(Screen("UpButton")));
    ASSERT_TRUE(Until([] { return Rocket::Instance && Rocket::Instance->DisableMovement(); }, 30.0));
    ui.PointerUp(1);
    EXPECT_FALSE(Rocket::Instance->Object().ActiveSelf()) << "crashed";
    const Animator& lose = *Screen("LosePanel").GetComponent<Animator>();
    EXPECT_EQ(lose.CurrentStateName(), UIGameController::kSlideIn);
    EXPECT_EQ(lose.Speed(), 1.0f);
    EXPECT_EQ(SavedMoon().levels[1].points, 0.0f);
    EXPECT_FALSE(SavedMoon().levels[2].isUnlocked);

    ui.Frames(40);
    const UIGameController* crashed = UIGameController::Instance.Get();
    ui.Click(Screen("LosePanel/Restart"));
    ASSERT_TRUE(InScene(Constants::Scene_Game));
    EXPECT_NE(UIGameController::Instance.Get(), crashed);
    ASSERT_TRUE(Rocket::Instance && Rocket::Instance->Object().ActiveSelf()) << "the same level again";
    EXPECT_EQ(SavedPrefs().GetInt("Level", -1), 1);

    ui.Tap(Key::Back);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ui.Frames(40);
    ui.Click(Screen("PausePanel/Menu"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    ASSERT_TRUE(InScene(Constants::Scene_MainMenu));
    EXPECT_EQ(SavedPrefs().GetInt("Tutorial", -1), 0) << "the tutorial ran once";
    EXPECT_EQ(SavedPrefs().GetInt("Stage", -1), 0);
    EXPECT_EQ(SavedPrefs().GetInt("Level", -1), 1);
    EXPECT_EQ(SavedMoon().levels[0].points, points);
    EXPECT_TRUE(SavedMoon().levels[1].isUnlocked);
    EXPECT_FALSE(SavedMoon().levels[2].isUnlocked);
}

}  // namespace
}  // namespace rb
