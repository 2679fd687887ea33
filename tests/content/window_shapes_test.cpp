/*
 * Opens the panels of the menu and of a flight in four window sizes and measures them once they
 * have come to rest. The fixture sets up an engine at the given size and offers the checks:
 * rectangles are compared on the canvas for whole, clear and button text, while text sizes are
 * read from the collected draw list. Two tests step through the panels one after another, closing
 * one before opening the next. The last flies the rocket upwards and follows the help arrow's
 * figure frame by frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/flight_run.hpp"
#include "content/content.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "online/google_play_games_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/ui_driver.hpp"
#include "ui/game/ui_game_controller.hpp"
#include "ui/game/ui_info_panel.hpp"
#include "ui/game/ui_win_panel_controller.hpp"
#include "ui/game/userhelp_arrow.hpp"
#include "ui/menu/scene_transition.hpp"
#include "ui/menu/ui_main_menu_controller.hpp"

namespace rb {
namespace {

// Every panel of the menu and of a flight, as it rests once open, in windows of every shape: whole
// inside the window, clear of the title and of the info panel, and no text smaller than 12 pixels.
class WindowShapes : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // The size is set before a test loads any scene, so the panels are laid out for this window
    // from the start.
    void SetUp() override {
        RegisterContent(*engine);
        Screen::SetSize(GetParam().first, GetParam().second);
    }
    // Looks the path up in the current scene's canvas on every call. A missing object throws,
    // which fails the test with the path in the message instead of handing out a null reference.
    GameObject& Ui(const std::string& path) {
        GameObject* found = Scenes::FindWithTag(SceneTransition::kCanvasTag)->Find(path);
        if (found == nullptr) throw std::runtime_error("no interface object " + path);
        return *found;
    }
    // Searches only the scene's top level. An object already destroyed but still in the list is
    // passed over, so a closed panel is not mistaken for an open one.
    GameObject* Root(const std::string& name) {
        for (const auto& object : engine->ActiveScene().Objects()) {
            if (object->name == name && !object->IsDestroyed()) return object.get();
        }
        return nullptr;
    }
    // The object must have a RectTransform. All these rectangles are in canvas coordinates, so
    // they can be compared with each other.
    static Rect RectOf(const GameObject& object) { return object.GetComponent<RectTransform>()->CanvasRect(); }
    // Half a unit of slack on each side absorbs rounding: against an outer edge at 0, an inner
    // edge at -0.4 passes and one at -0.6 fails.
    static bool Inside(Rect inner, Rect outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    }
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0
    // to 10 and one starting at 10 are clear of each other.
    static bool Overlap(Rect a, Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    void ExpectWhole(const GameObject& panel, const std::string& what) {
        EXPECT_TRUE(Inside(RectOf(panel), Canvas::ScreenRect())) << what << " at " << Size();
    }
    void ExpectClear(const GameObject& panel, const GameObject& other, const std::string& what) {
        EXPECT_FALSE(Overlap(RectOf(panel), RectOf(other))) << what << " covers " << other.name << " at " << Size();
    }
    // On the smallest window, no text may be drawn under 12 pixels.
    void ExpectReadable(const std::string& what) {
        // At the other sizes this check does nothing.
        if (GetParam() != std::pair<int, int>{800, 480}) return;
        DrawList list;
        CollectDrawList(*engine, list);
        for (const DrawCommand& command : list.commands) {
            if (!command.text) continue;
            EXPECT_GE(command.text->pixelSize, 12.0f) << what << ": \"" << command.text->text << "\"";
        }
    }
    // A button's text keeps off its rounded ends, so even a long one shrinks before it reaches the
    // edge: nearly half the corner's radius clear on either side (a pill's end is a half circle).
    void ExpectButtonTextsClearOfTheEnds(const std::string& what) {
        for (const Button* button :
             Scenes::FindWithTag(SceneTransition::kCanvasTag)->GetComponentsInChildren<Button>()) {
            const GameObject* text = button->Object().Find("Text");
            // A button without a text child, such as one showing only an icon, has nothing to
            // measure.
            if (text == nullptr) continue;
            const Rect outer = RectOf(button->Object());
            const Rect inner = RectOf(*text);
            const Image* fill = button->Object().GetComponent<Image>();
            // A corner radius of 40 asks for 18 units clear on the left and on the right. A button
            // without an image has no rounded ends, so its text only has to stay within the
            // button.
            const float margin = fill == nullptr ? 0.0f : 0.45f * fill->data.cornerRadius;
            EXPECT_TRUE(inner.x >= outer.x + margin && inner.x + inner.width <= outer.x + outer.width - margin)
                << what << ": the text of " << button->Object().name << " reaches its ends at " << Size();
        }
    }
    std::string Size() { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }

    // The order of these members matters: each is built from the one before and they are destroyed
    // in reverse, so the engine is gone before its directory is.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    test::UiDriver player{engine};
};

TEST_P(WindowShapes, TheMenusPanelsShowWholeAndLeaveTheTitleFree) {
    engine->LoadScene(Constants::Scene_MainMenu);
    // The panels need time to finish opening; measured earlier, they could still be on their way.
    // The waits after each later step serve the same purpose.
    engine.Seconds(0.6);
    const GameObject& title = Ui("Title");
    const GameObject& tagline = Ui("Tagline");
    for (const char* part : {"Title", "Tagline", "Play", "SettingsButton/Name", "AchievementsButton/Name"}) {
        ExpectWhole(Ui(part), part);
    }
    // The first start asks for the consent.
    ExpectWhole(Ui("ConsentQuestion/Card"), "the consent question");
    ExpectClear(Ui("ConsentQuestion/Card"), title, "the consent question");
    ExpectClear(Ui("ConsentQuestion/Card"), tagline, "the consent question");
    for (const char* below : {"SettingsButton", "RateButton", "RateButton/Name"}) {
        ExpectClear(Ui("ConsentQuestion/Card"), Ui(below), "the consent question");
    }
    ExpectReadable("the consent question");
    // The question has to be answered first, so that the next check reads the menu without it.
    player.Click(Ui("ConsentQuestion/Card/No"));
    engine.Seconds(0.6);
    ExpectReadable("the menu");

    UIMainMenuController& menu = *UIMainMenuController::Instance;
    menu.BtnSettings_Click();
    engine.Seconds(0.6);
    ExpectWhole(Ui("Settings/Card"), "the settings");
    ExpectClear(Ui("Settings/Card"), title, "the settings");
    ExpectClear(Ui("Settings/Card"), tagline, "the settings");
    ExpectReadable("the settings");
    // The same handler again puts the settings away before the stage panel is opened.
    menu.BtnSettings_Click();
    engine.Seconds(0.6);

    menu.BtnStart_Click();
    engine.Seconds(0.6);
    ExpectWhole(Ui("StageMoon"), "the stage panel");
    ExpectReadable("the stage panel");
    ExpectButtonTextsClearOfTheEnds("the stage panel");
    menu.BtnStart_Click();
    engine.Seconds(0.6);

    GooglePlayGamesController::Instance->ShowAchievements();
    engine.Seconds(0.6);
    // The achievements and leaderboards are objects at the top of the scene, not under the menu's
    // canvas, so Root finds them where Ui would throw.
    GameObject* achievements = Root("Achievements");
    // The pointer is used right below, so the test has to stop here if the panel did not open.
    ASSERT_NE(achievements, nullptr);
    ExpectWhole(*achievements->Find("Card"), "the achievements");
    ExpectReadable("the achievements");
    Destroy(*achievements);
    GooglePlayGamesController::Instance->LoadLeaderboard();
    engine.Seconds(0.6);
    GameObject* boards = Root("Leaderboards");
    ASSERT_NE(boards, nullptr);
    const GameObject& card = *boards->Find("Card");
    ExpectWhole(card, "the leaderboards");
    for (const char* column : {"moon", "mars", "space", "saturn"}) {
        EXPECT_TRUE(Inside(RectOf(*card.Find(column)), RectOf(card))) << column << " at " << Size();
        // Each row's name keeps off its points.
        for (int n = 1; n <= 10; ++n) {
            const GameObject* row = card.Find(std::string(column) + "/Row" + std::to_string(n));
            // A column may hold fewer than ten rows; the missing ones are skipped.
            if (row == nullptr) continue;
            EXPECT_FALSE(Overlap(RectOf(*row->Find("Name")), RectOf(*row->Find("Points"))))
                << column << " row " << n << " at " << Size();
        }
    }
}

TEST_P(WindowShapes, TheFlightsPanelsShowWholeAndLeaveTheInfoPanelFree) {
    OpenLevel(*engine, Stage::moon, 0);
    engine.Seconds(1.0);
    UIGameController& screen = *UIGameController::Instance;
    const GameObject& info = *screen.Object().Find("InfoPanel/Bar");
    ExpectWhole(info, "the info panel");
    ExpectReadable("the flight");
    screen.ChangePauseState();
    engine.Seconds(0.6);
    ExpectWhole(*screen.Object().Find("PausePanel"), "the pause panel");
    ExpectClear(*screen.Object().Find("PausePanel"), info, "the pause panel");
    ExpectReadable("the pause panel");
    ExpectButtonTextsClearOfTheEnds("the pause panel");
    // The flight goes on again before the lose panel is shown, so the pause panel is not measured
    // along with it.
    screen.ChangePauseState();
    screen.ShowLosePanel();
    engine.Seconds(0.6);
    ExpectWhole(*screen.Object().Find("LosePanel"), "the lose panel");
    ExpectClear(*screen.Object().Find("LosePanel"), info, "the lose panel");
    ExpectReadable("the lose panel");

    // The win panel gets a flight of its own. The references screen and info belong to the earlier
    // one, which is why the controller and the bar are fetched again through Instance below.
    OpenLevel(*engine, Stage::moon, 0);
    engine.Seconds(1.0);
    UIWinPanelController::Instance->EnableWinpanel(812.5f, true);
    engine.Seconds(1.2);
    const GameObject& win = UIWinPanelController::Instance->Object();
    const GameObject& newInfo = *UIGameController::Instance->Object().Find("InfoPanel/Bar");
    ExpectWhole(win, "the win panel");
    ExpectClear(win, newInfo, "the win panel");
    ExpectClear(*win.Find("Highscore"), newInfo, "the highscore ribbon");
    // Checked apart from the panel because the ribbon is a child with its own rectangle, which
    // could stick out even while the panel fits.
    EXPECT_TRUE(Inside(RectOf(*win.Find("Highscore")), RectOf(win))) << "the ribbon rests on the panel";
    ExpectReadable("the win panel");
    ExpectButtonTextsClearOfTheEnds("the win panel");
}

// The help arrow's distance figure, as drawn: its top and bottom rows in pixels from the screen's
// top, or nothing when none is drawn.
std::optional<std::pair<float, float>> DistanceFigureRows(Engine& engine) {
    DrawList list;
    CollectDrawList(engine, list);
    for (const DrawCommand& command : list.commands) {
        // The figure is recognised by its last letter, as in "120 m"; the first such text in
        // drawing order is taken. The test for an empty string must come before back(), which is
        // undefined on one.
        if (!command.text || command.text->text.empty() || command.text->text.back() != 'm') continue;
        const DrawText& text = *command.text;
        // Rows count downwards here. For text aligned to the bottom, box.y is the lower edge: at
        // 100 with a size of 20 it covers 80 to 100. Otherwise box.y is the upper edge and the
        // same text covers 100 to 120.
        const float top = text.alignment == TextAlignment::Bottom ? text.box.y - text.pixelSize : text.box.y;
        return std::pair{top, top + text.pixelSize};
    }
    return std::nullopt;
}

// Rising to the top of the view, the rocket would carry the arrow and its figure behind the info
// panel: they move below the rocket then, and back above once it is low again.
TEST_P(WindowShapes, TheHelpArrowsFigureStaysClearOfTheInfoPanel) {
    OpenLevel(*engine, Stage::moon, 5);
    engine.Seconds(1.0);
    const UserhelpArrow& arrow = *UserhelpArrow::Instance;
    // A copy, kept so that the rocket can be put back here at the end.
    const Vec3 start = Rocket::Instance->Object().Position();
    EXPECT_GT(arrow.Object().Position().y, start.y) << "above the rocket at the start, at " << Size();

    // The panel's lower edge is measured up from the bottom of the screen, the figure's rows down
    // from the top. In a window 720 high, an edge at 640 becomes row 80, and the figure must start
    // at 80 or further down.
    const float barBottom = static_cast<float>(Screen::Height()) - UIInfoPanel::Instance->LowerEdgePixels();
    bool wentBelow = false;
    engine->input.Script(Action::MainEngine, true);
    // Ends on the first frame with the arrow below, or after 600 frames if that never happens. The
    // figure is checked on every frame of the climb, including the one where it switches sides.
    for (int frame = 0; frame < 600 && !wentBelow; ++frame) {
        engine.Frames(1);
        const auto rows = DistanceFigureRows(*engine);
        // A missing figure ends the test, since the rows are read right after.
        ASSERT_TRUE(rows) << "frame " << frame << " at " << Size();
        EXPECT_GE(rows->first, barBottom) << "frame " << frame << ": the figure behind the info panel at " << Size();
        wentBelow = wentBelow || arrow.Below();
    }
    // Tells a real switch from a loop that merely ran out of frames.
    EXPECT_TRUE(wentBelow) << "the rocket rose to the top of the view at " << Size();
    EXPECT_LT(arrow.Object().Position().y, Rocket::Instance->Object().Position().y);
    const auto rows = DistanceFigureRows(*engine);
    // The screen position counts up from the bottom, so it is turned over before being compared
    // with the figure's rows: a height of 500 in a window of 720 is row 220, and the figure must
    // start below that.
    const Vec2 arrowOnScreen = Camera::Main()->WorldToScreen(arrow.Object().Position().XY());
    EXPECT_GT(rows->first, static_cast<float>(Screen::Height()) - arrowOnScreen.y) << "the figure beneath the arrow";

    // The engine is turned off before the rocket is put back, or it would go on thrusting during
    // the two frames that follow.
    engine->input.Script(Action::MainEngine, false);
    Rocket::Instance->Object().SetPosition(start);
    engine.Frames(2);
    EXPECT_FALSE(arrow.Below()) << "back above with the rocket low again, at " << Size();
}

// The sizes cover an upright window, a small one, a common wide one and a very wide one. 800 by
// 480 has to stay in the list, because ExpectReadable checks nothing at any other size.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowShapes,
                         ::testing::Values(std::pair{720, 1280}, std::pair{800, 480}, std::pair{1280, 720},
                                           std::pair{2560, 1080}),
                         [](const auto& info) {
                             // The test framework accepts only letters, digits and underscores in
                             // these names and needs them to be unique; "800x480" meets both.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace rb
