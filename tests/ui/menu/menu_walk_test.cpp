#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/ui/interface_events.hpp"
#include "progress/file_manager.hpp"
#include "tests/ui/menu/menu_fixture.hpp"
#include "ui/game/ui_tutorial.hpp"

namespace rb {
namespace {

// The way from a first start into a level and back, played through the input as a player would:
// once with the mouse only, once with the keyboard only.
class MenuWalk : public test::MenuTest {
protected:
    int Pref(const char* key) { return PlayerPrefs::GetInt(key); }
    // Runs frames until `done` holds, at most `seconds`; false when it never did.
    bool Until(const std::function<bool()>& done, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) engine.Frames(1);
        return done();
    }
    bool In(const char* scene) { return Scenes::Active().Name() == scene; }
    InterfaceEvents& Events() { return engine->System<InterfaceEvents>(); }
    // Tab until the focus is on `path`, as a player reading the screen would; false when the
    // focus went all the way round without reaching it.
    bool TabTo(const std::string& path) {
        const GameObject& target = Ui(path);
        for (int i = 0; i < 60; ++i) {
            if (Events().FocusVisible() && &Events().Focused()->Object() == &target) return true;
            player.Tap(Key::Tab);
        }
        return false;
    }
    void Press(const std::string& path) {
        ASSERT_TRUE(TabTo(path)) << path;
        player.Tap(Key::Submit);
    }

    // What both walks check once the game scene has come in behind the cover, and on the way back.
    void ExpectTheLevelStartedAndGoBack(const std::function<void()>& toMenu) {
        ASSERT_TRUE(Until([&] { return In(Constants::Scene_Game); }));
        EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_stage), 0);
        EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_level), 0);
        // Revealed by the second cover, which then goes.
        GameObject* canvas = Scenes::FindWithTag(SceneTransition::kCanvasTag);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetComponentsInChildren<SceneTransition>().size(), 1u);
        // The first visit flies the tutorial instead of the level.
        bool tutorial = false;
        for (const auto& object : Scenes::Active().Objects())
            tutorial |= !object->GetComponentsInChildren<UITutorial>().empty();
        EXPECT_TRUE(tutorial);
        Settle();
        EXPECT_TRUE(canvas->GetComponentsInChildren<SceneTransition>().empty());

        toMenu();
        ASSERT_TRUE(Until([&] { return In(Constants::Scene_MainMenu); }));
        Settle();
        EXPECT_FALSE(Menu().levelPanelState);

        // What the walk leaves on disk.
        const Preferences saved = Saved();
        EXPECT_EQ(saved.GetInt(Constants::PlayerPref_gotConsent), 1);
        EXPECT_EQ(saved.GetInt(Constants::PlayerPref_consent), 0);
        EXPECT_EQ(saved.GetInt(Constants::PlayerPref_stage), 0);
        EXPECT_EQ(saved.GetInt(Constants::PlayerPref_level), 0);
        EXPECT_EQ(saved.GetInt(Constants::PlayerPref_tutorial), 0);
        for (const char* file : {"Moon", "Mars", "Space", "Saturn"})
            EXPECT_TRUE(std::filesystem::exists(dir.Path() / file)) << file;
        EXPECT_TRUE(FileManager::Inst->LevelIsUnlocked(Stage::moon, 0));
        EXPECT_TRUE(FileManager::Inst->LevelIsUnlocked(Stage::mars, 0));
        EXPECT_FALSE(FileManager::Inst->LevelIsUnlocked(Stage::moon, 1));
    }
};

TEST_F(MenuWalk, WithTheMouseOnly) {
    ASSERT_TRUE(In(Constants::Scene_MainMenu));
    EXPECT_EQ(AnimatorOf("ConsentQuestion").CurrentStateName(), "ConsentSlideIn");
    Settle();
    player.Click(Ui("ConsentQuestion/Card/No"));
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_gotConsent), 1);
    Settle();

    player.Click(Ui("Play"));
    EXPECT_TRUE(Menu().levelPanelState);
    Settle();
    player.Click(Ui("StageMoon/Right"));
    EXPECT_EQ(Pref(Constants::PlayerPref_stage), 1);
    Settle();
    player.Click(Ui("StageMars/Left"));
    EXPECT_EQ(Pref(Constants::PlayerPref_stage), 0);
    Settle();
    player.Click(Ui("StageMoon/Left"));
    EXPECT_EQ(Pref(Constants::PlayerPref_stage), 3);
    Settle();
    player.Click(Ui("StageSaturn/Right"));
    EXPECT_EQ(Pref(Constants::PlayerPref_stage), 0);
    Settle();

    player.Click(Ui("StageMoon/Levels/Level1"));
    EXPECT_EQ(AnimatorOf("StageMoon").CurrentStateName(1), "startPanelSlideIn");
    Settle();
    EXPECT_EQ(Ui("StageMoon/StartPanel/Level").GetComponent<TextLabel>()->Text(), "Level 1");
    player.Click(Ui("StageMoon/StartPanel/Start"));
    EXPECT_TRUE(SceneTransition::isInProgrss.Get());
    engine.Frames(10);
    EXPECT_TRUE(In(Constants::Scene_MainMenu));  // still covering

    ExpectTheLevelStartedAndGoBack([&] {
        player.Tap(Key::Back);
        Settle();
        player.Click(*Scenes::FindWithTag(SceneTransition::kCanvasTag)->Find("PausePanel/Menu"));
    });
}

TEST_F(MenuWalk, WithTheKeyboardOnly) {
    Settle();
    // The consent question is all the focus can reach.
    player.Tap(Key::Down);
    EXPECT_EQ(&Events().Focused()->Object(), &Ui("ConsentQuestion/Card/Yes"));
    player.Tap(Key::Right);
    EXPECT_EQ(&Events().Focused()->Object(), &Ui("ConsentQuestion/Card/No"));
    player.Tap(Key::Submit);
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_gotConsent), 1);
    Settle();

    Press("Play");
    EXPECT_TRUE(Menu().levelPanelState);
    Settle();
    Press("StageMoon/Right");
    Settle();
    Press("StageMars/Left");
    Settle();
    Press("StageMoon/Left");
    EXPECT_EQ(Pref(Constants::PlayerPref_stage), 3);
    Settle();
    Press("StageSaturn/Right");
    EXPECT_EQ(Pref(Constants::PlayerPref_stage), 0);
    Settle();
    // The back key closes the panel, Enter on the start button opens it again.
    player.Tap(Key::Back);
    EXPECT_FALSE(Menu().levelPanelState);
    Settle();
    Press("Play");
    Settle();

    Press("StageMoon/Levels/Level1");
    Settle();
    Press("StageMoon/StartPanel/Start");
    EXPECT_TRUE(SceneTransition::isInProgrss.Get());

    ExpectTheLevelStartedAndGoBack([&] {
        player.Tap(Key::Back);
        Settle();
        Press("PausePanel/Menu");
    });
}

}  // namespace
}  // namespace rb
