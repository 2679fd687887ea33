/*
 * Follows the keyboard focus through the menu of a returning player: where it lands when a panel
 * opens or closes, the order it moves in, and how few keys lead to a flight. Controls are compared
 * by their path below the menu's canvas, so renaming an object in the menu breaks the expected
 * texts. Focus is read after Settle, once the panel has finished sliding. The steps within a test
 * build on one another and can't be reordered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flight/rocket.hpp"
#include "platform/ui/interface_events.hpp"
#include "progress/file_manager.hpp"
#include "tests/ui/menu/menu_fixture.hpp"

namespace rb {
namespace {

// The menu of a returning player, read with the keyboard: the focus waits where the eye goes.
class MenuFocus : public test::MenuTest {
protected:
    // With the consent already answered, no question slides in at the start to take the focus from
    // Play.
    MenuFocus() : MenuTest(test::kReturningPlayer) {}

    InterfaceEvents& Events() { return engine->System<InterfaceEvents>(); }
    // The path below the menu's canvas of the focused control ("" for none).
    std::string Focused() {
        const Selectable* control = Events().Focused();
        if (control == nullptr) return "";
        std::string path;
        const GameObject* canvas = Scenes::FindWithTag(SceneTransition::kCanvasTag);
        // Climbs from the control to the canvas and puts each parent's name in front: "Start",
        // then "StartPanel/Start", then "StageMoon/StartPanel/Start". The canvas itself is left
        // out, which matches the paths Ui() takes.
        for (const GameObject* o = &control->Object(); o != nullptr && o != canvas; o = o->Parent()) {
            path = path.empty() ? o->name : o->name + "/" + path;
        }
        return path;
    }
    // Moves the focus through the whole order so that Focused() can name each stop, and so leaves
    // it on the last control.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (Selectable* control : Events().FocusOrder()) {
            Events().SetFocus(control);
            names.push_back(Focused());
        }
        return names;
    }
};

TEST_F(MenuFocus, EveryPanelThatOpensGivesTheFocusToItsMainControl) {
    // Each step starts from the screen the one before it left: the rows named "the menu" close a
    // panel so that the next can open.
    const struct {
        const char* what;
        std::function<void()> open;
        const char* focus;
    } steps[] = {
        {"the menu", [] {}, "Play"},
        {"the stage panel", [&] { player.Click(Ui("Play")); }, "StageMoon/Levels/Level1"},
        {"a level's start panel", [&] { player.Click(Ui("StageMoon/Levels/Level1")); }, "StageMoon/StartPanel/Start"},
        {"the menu again", [&] { player.Tap(Key::Back); }, "Play"},
        {"the settings", [&] { player.Click(Ui("SettingsButton")); }, "Settings/Card/Switches/Sound/Switch/Icon"},
        {"the menu after the settings", [&] { player.Tap(Key::Back); }, "Play"},
        {"the rating question", [&] { Menu().data.rateAfterTimePanel->GetComponent<Animator>()->Play("SlideIn"); },
         "RateQuestion/Card/Yes"},
        {"the menu after the rating", [&] { player.Click(Ui("RateQuestion/Card/No")); }, "Play"},
        {"the consent question", [&] { Menu().BtnRevokeConsent_Click(); }, "ConsentQuestion/Card/Yes"},
        {"the menu after the consent", [&] { player.Click(Ui("ConsentQuestion/Card/No")); }, "Play"},
    };
    for (const auto& step : steps) {
        step.open();
        Settle();
        EXPECT_EQ(Focused(), step.focus) << step.what;
    }
    // Moved there by the panels, the focus shows no ring while the mouse leads.
    EXPECT_FALSE(Events().FocusVisible());
}

TEST_F(MenuFocus, TheStagePanelReadsLeftToRightTopToBottomWithItsCloseButtonsLast) {
    // The grid shows what was open when the menu came.
    FileManager::Inst->UnlockLevel(Stage::moon, 1);
    // Levels count from 0 here and from 1 in the object names, so 1 and 8 open Level2 and Level9.
    // The progress is saved and the scene loaded again because the grid is filled when the menu
    // loads.
    FileManager::Inst->UnlockLevel(Stage::moon, 8);
    FileManager::Inst->SaveGame();
    engine->LoadScene(Constants::Scene_MainMenu);
    Settle();
    // The first Enter presses Play and the second presses Level1, which opens the start panel;
    // that is why its Start and Close are in the order below.
    player.Tap(Key::Submit);
    Settle();
    player.Tap(Key::Submit);
    Settle();
    // Locked levels are skipped, so Level9 follows Level2 directly.
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"StageMoon/Left", "StageMoon/Levels/Level1", "StageMoon/Levels/Level2",
                                        "StageMoon/Levels/Level9", "StageMoon/Leaderboard/Update", "StageMoon/Right",
                                        "StageMoon/StartPanel/Start", "StageMoon/StartPanel/Close", "StageMoon/Exit"}));
}

// A returning player's way from the start to the flight of the moon's first level, with the keys.
TEST_F(MenuFocus, AReturningPlayerFliesMoonOneWithinEightKeyPresses) {
    int presses = 0;
    // Waits after each key, since the next one has to find the focus on the panel that just
    // opened.
    auto press = [&](Key key) {
        player.Tap(key);
        ++presses;
        Settle();
    };
    press(Key::Submit);
    EXPECT_TRUE(Menu().levelPanelState) << "Enter pressed Play";
    press(Key::Submit);
    EXPECT_EQ(AnimatorOf("StageMoon").CurrentStateName(1), "startPanelSlideIn") << "Enter pressed level 1";
    EXPECT_EQ(Focused(), "StageMoon/StartPanel/Start");
    press(Key::Submit);
    engine.Seconds(3.0);
    ASSERT_EQ(Scenes::Active().Name(), Constants::Scene_Game) << "Enter pressed Start";
    ASSERT_TRUE(Rocket::Instance);
    const float fuel = Rocket::Instance->GetFuelInPercent();
    // Held down and not tapped, so that the engine burns through the next 30 frames, half a
    // second. It bypasses press() and is counted by hand, which makes 4 presses in all.
    player.KeyDown(Key::Up);
    ++presses;
    engine.Frames(30);
    EXPECT_LT(Rocket::Instance->GetFuelInPercent(), fuel) << "the main engine burns";
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_level), 0);
    EXPECT_LE(presses, 8);
}

}  // namespace
}  // namespace rb
