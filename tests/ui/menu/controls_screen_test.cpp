#include <gtest/gtest.h>

#include <string>

#include "app/flight_run.hpp"
#include "content/menu_widgets.hpp"
#include "flight/rocket.hpp"
#include "platform/input/controls.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/interface_events.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/draw_probe.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/ui/menu/menu_fixture.hpp"
#include "ui/menu/ui_controls_screen.hpp"

namespace rb {
namespace {

class ControlsScreenTest : public test::MenuTest {
protected:
    ControlsScreenTest() : MenuTest(test::kReturningPlayer) {}

    // At the keyboard: Tab to the settings' Controls button and Enter.
    void OpenFromTheSettings() {
        player.Click(Ui("SettingsButton"));
        Settle();
        InterfaceEvents& events = engine->System<InterfaceEvents>();
        for (int i = 0; i < 20 && !(events.FocusVisible() &&
                                    &events.Focused()->Object() == &Ui("Settings/Card/Switches/Controls"));
             ++i)
            player.Tap(Key::Tab);
        player.Tap(Key::Submit);
        ASSERT_TRUE(UIControlsScreen::Instance);
    }
    GameObject& Place(const std::string& path) {
        GameObject* found = UIControlsScreen::Instance->Object().Find("Card/" + path);
        if (found == nullptr) throw std::runtime_error("no place " + path);
        return *found;
    }
    std::string Shown(const std::string& path) { return Place(path + "/Text").GetComponent<TextLabel>()->Text(); }
    std::string Message() { return UIControlsScreen::Instance->Message(); }
    std::string File() { return test::ReadText(dir.Path() / Controls::kFileName); }
};

// The whole way, as a player at the keyboard takes it: the screen opens with the focus on the
// main engine's first key, Enter asks for a key, Space takes its place; the file has it, and the
// rocket flies on Space and no longer on Up. A key bound elsewhere is swapped, and the screen
// says so. Escape closes the screen, not the settings under it.
TEST_F(ControlsScreenTest, ARebindIsSavedSwappedAndFlown) {
    OpenFromTheSettings();
    Settle();
    EXPECT_EQ(Shown("main_engine/Key1"), "Up");
    EXPECT_EQ(Shown("pause/Pad2"), "B");
    EXPECT_EQ(&engine->System<InterfaceEvents>().Focused()->Object(), &Place("main_engine/Key1"));
    player.Tap(Key::Submit);
    EXPECT_TRUE(UIControlsScreen::Instance->Waiting());
    EXPECT_EQ(Message(), "Press a key for Main engine");
    player.Tap("Space");
    EXPECT_FALSE(UIControlsScreen::Instance->Waiting()) << "Space, let go, pressed nothing more";
    EXPECT_EQ(Shown("main_engine/Key1"), "Space");
    EXPECT_EQ(Message(), "Main engine: Space");
    EXPECT_NE(File().find(R"("main_engine": [
      "Space",
      "W"
    ])"),
              std::string::npos)
        << File();

    player.Click(Place("main_engine/Key2"));
    player.Tap("A");
    EXPECT_EQ(Message(), "Swapped: A is now Main engine, W is now Left thruster");
    EXPECT_EQ(Shown("main_engine/Key2"), "A");
    EXPECT_EQ(Shown("left_thruster/Key2"), "W");

    player.Tap(Key::Back);
    engine.Frames(1);
    EXPECT_FALSE(UIControlsScreen::Instance);
    EXPECT_EQ(AnimatorOf("Settings").CurrentStateName(), "SettingsPanelSlideIn") << "the settings stay open";

    OpenLevel(*engine, Stage::moon, 0);
    engine.Frames(2);
    EXPECT_EQ(test::FuelBurntHolding(player, "Up"), 0) << "Up is no longer the main engine";
    EXPECT_GT(test::FuelBurntHolding(player, "Space"), 0);
}

TEST_F(ControlsScreenTest, AGamepadInputIsTakenByItsDirectionAndResetBringsTheDefaultsBack) {
    OpenFromTheSettings();
    player.Click(Place("restart/Pad2"));
    EXPECT_EQ(Message(), "Press a gamepad button or push a stick for Restart");
    player.Pad("rightx", -0.9f);
    player.Frames(1);
    EXPECT_EQ(Shown("restart/Pad2"), "Right stick left");
    player.Pad("rightx", 0.0f);
    player.Click(Place("restart/Pad1"));
    player.Click(Place("restart/Pad1"));
    EXPECT_FALSE(UIControlsScreen::Instance->Waiting()) << "a second press stops waiting";
    EXPECT_NE(File().find("-rightx"), std::string::npos);

    player.Click(Place("restart/Pad1"));
    ASSERT_TRUE(UIControlsScreen::Instance->Waiting());
    player.Click(Place("Reset"));
    EXPECT_FALSE(UIControlsScreen::Instance->Waiting()) << "a reset ends the wait for an input";
    EXPECT_EQ(Shown("restart/Pad2"), "\u2014");
    EXPECT_EQ(engine->System<Controls>().Current(), Bindings::Defaults());
    EXPECT_EQ(File().find("-rightx"), std::string::npos);
}

// Enter bound to an action is still held when the screen takes it: letting it go presses nothing,
// though the focus is on the slot that was bound.
TEST_F(ControlsScreenTest, TheKeyJustBoundPressesNothingWhenLetGo) {
    OpenFromTheSettings();
    Settle();
    player.Tap(Key::Submit);
    ASSERT_TRUE(UIControlsScreen::Instance->Waiting());
    player.KeyDown("Return");
    player.Frames(5);
    EXPECT_FALSE(UIControlsScreen::Instance->Waiting());
    player.KeyUp("Return");
    player.Frames(2);
    EXPECT_FALSE(UIControlsScreen::Instance->Waiting()) << "the slot was not pressed again";
}

// The screen is a card over a shade: the settings under it do not show through between its rows.
TEST_F(ControlsScreenTest, TheCardHidesTheSettingsUnderIt) {
    OpenFromTheSettings();
    Settle();
    const Rect card = UIControlsScreen::Instance->Object().Find("Card")->GetComponent<RectTransform>()->CanvasRect();
    DrawList list;
    CollectDrawList(*engine, list);
    // Left of the rows, halfway down: only the card is there.
    EXPECT_EQ(test::ShownAt(list, test::ScreenPixel({card.x + 10.0f, card.Center().y})), menu::kCard);
}

}  // namespace
}  // namespace rb
