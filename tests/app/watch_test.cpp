#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/autopilot.hpp"
#include "app/flight_run.hpp"
#include "content/content.hpp"
#include "flight/flight_recorder.hpp"
#include "flight/ghost.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "foundation/number_format.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/online_fixture.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/ui_driver.hpp"
#include "ui/game/ui_game_controller.hpp"
#include "ui/game/ui_win_panel_controller.hpp"
#include "ui/menu/ui_main_menu_controller.hpp"
#include "ui/menu/ui_stage_controller.hpp"

namespace rb {
namespace {

// Moon level 1 in the window's frame loop, on a fresh data directory, played through the game
// screen's buttons and keys.
class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContent(*engine);
        FlightRecorder::SetDemoPilot([] {
            auto autopilot = std::make_shared<Autopilot>();
            return [autopilot] { autopilot->Drive(); };
        });
    }
    GameObject& Screen(const std::string& path) {
        GameObject* found = UIGameController::Instance->Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string Mark() {
        GameObject& mark = Screen("FlightMark");
        return mark.ActiveSelf() ? mark.Find("Text")->GetComponent<TextLabel>()->Text() : "";
    }
    // Runs frames until `done` holds, at most `seconds` of game time.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            ui.Frames(1);
        }
        return done();
    }
    FlightRecorder::Mode Mode() { return FlightRecorder::Instance->CurrentMode(); }
    // Clicks a control that changes the scene and runs frames until the new game scene flies in
    // `mode`.
    bool ClickInto(GameObject& control, FlightRecorder::Mode mode) {
        const FlightRecorder* before = FlightRecorder::Instance.Get();
        ui.Click(control);
        return Until(
            [&] {
                const FlightRecorder* now = FlightRecorder::Instance.Get();
                return now != nullptr && now != before && now->CurrentMode() == mode;
            },
            5.0);
    }
    // Every write handed over has reached the disk.
    void Written() { engine->files.Wait(); }
    // The player's flight, flown by the autopilot through the on-screen flags as the window's
    // --autopilot does: its recording once it is decided.
    Replay FlyToTheWinPanel() {
        OpenLevel(*engine, Stage::moon, 1);
        ui.Frames(2);
        Autopilot autopilot;
        EXPECT_TRUE(Until(
            [&] {
                if (Rocket::Instance && !Rocket::Instance->DisableMovement()) autopilot.Drive();
                return Rocket::Instance && Rocket::Instance->DisableMovement();
            },
            60.0));
        EXPECT_TRUE(Rocket::Instance->Object().ActiveSelf()) << "won";
        return FlightRecorder::Instance->Recording();
    }
    // Every file of the data directory but the lock, with its bytes.
    std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
            if (entry.is_regular_file()) files[entry.path().string()] = test::ReadText(entry.path());
        }
        return files;
    }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    test::UiDriver ui{engine};
};

// A won flight watched again from the win panel flies to the same landing, scores nothing, and
// goes back to the win panel.
TEST_F(WatchTest, WatchAgainReFliesTheLandingAndComesBackToTheWinPanel) {
    const Replay flown = FlyToTheWinPanel();
    ASSERT_EQ(flown.outcome, Replay::Outcome::won);
    const auto best = FlightRecorder::BestPath(dir.Path(), Stage::moon, 1);
    Written();
    const std::string kept = test::ReadText(best);
    ui.Frames(60);
    ASSERT_TRUE(ClickInto(Screen("WinPanel/WatchAgain"), FlightRecorder::Mode::replay));
    ui.Frames(2);
    EXPECT_EQ(Mark(), "Replay");
    EXPECT_FALSE(Screen("UpButton").ActiveSelf()) << "nothing to steer";
    // The player's keys change nothing: the replay flies its own steps.
    ui.KeyDown(Key::Up);
    ASSERT_TRUE(Until([] { return Rocket::Instance->DisableMovement(); }, 60.0));
    ui.KeyUp(Key::Up);
    const Replay& again = FlightRecorder::Instance->Recording();
    EXPECT_EQ(again.outcome, Replay::Outcome::won);
    EXPECT_EQ(again.points, flown.points);
    EXPECT_EQ(again.fuel, flown.fuel);
    EXPECT_EQ(EncodeReplay(again), EncodeReplay(flown)) << "the same steps, poses and landing";
    ASSERT_TRUE(Until([] { return FlightRecorder::Instance->WentBack(); }, 3.0));
    ui.Frames(40);
    EXPECT_EQ(Screen("WinPanel/TxtPoints").GetComponent<TextLabel>()->Text(),
              "Level Points: " + NumberFormat::General(flown.points));
    EXPECT_TRUE(Rocket::Instance->DisableMovement());
    Written();
    EXPECT_EQ(test::ReadText(best), kept) << "a replay keeps nothing";

    // Again, and this time the back key leaves at once for the win panel.
    ASSERT_TRUE(ClickInto(Screen("WinPanel/WatchAgain"), FlightRecorder::Mode::replay));
    ui.Frames(30);
    ui.Tap(Key::Back);
    EXPECT_TRUE(FlightRecorder::Instance->WentBack());
    EXPECT_FALSE(UIGameController::Instance->PauseState()) << "back leaves the replay instead of pausing";
    const Vec3 frozen = Rocket::Instance->Object().Position();
    ui.Frames(60);
    EXPECT_EQ(Rocket::Instance->Object().Position().y, frozen.y) << "the replay's rocket stays where it was";
}

// "Show me" flies the level with the autopilot and keeps nothing: no score, no unlock, no post,
// no save, no replay; then the level starts again for the player.
TEST_F(WatchTest, ShowMeFromTheLosePanelKeepsNothingAndStartsTheLevelAgain) {
    OpenLevel(*engine, Stage::moon, 1);
    ui.Frames(2);
    test::SettleLocalServices(*engine, [this] { ui.Frames(1); });
    ui.KeyDown(Key::Up);
    ASSERT_TRUE(Until([] { return Rocket::Instance && Rocket::Instance->DisableMovement(); }, 30.0));
    ui.KeyUp(Key::Up);
    ui.Frames(60);
    Written();
    const auto before = Files();
    const Preferences prefs(dir.Path() / "prefs.json");
    ASSERT_TRUE(ClickInto(Screen("LosePanel/ShowMe"), FlightRecorder::Mode::demo));
    ui.Frames(2);
    EXPECT_EQ(Mark(), "Autopilot");
    ASSERT_TRUE(Until([] { return Rocket::Instance->DisableMovement(); }, 60.0));
    EXPECT_TRUE(Rocket::Instance->Object().ActiveSelf()) << "the autopilot lands";
    EXPECT_GT(Rocket::Instance->Points(), 0.0f);
    // A second for the games service's answers, still on the demonstration's last frame.
    ui.Frames(60);
    Written();
    const auto after = Files();
    for (const auto& [path, bytes] : before) {
        if (path.ends_with("prefs.json")) continue;
        EXPECT_EQ(after.at(path), bytes) << path;
    }
    EXPECT_EQ(after.size(), before.size()) << "no new file";
    // The preferences only count play time and scene changes for the advertisements.
    const Preferences now(dir.Path() / "prefs.json");
    for (const char* key : {"Stage", "Level", "Tutorial", "Sound", "CameraZoom", "Ghost", "Consent"}) {
        EXPECT_EQ(now.GetInt(key, -1), prefs.GetInt(key, -1)) << key;
    }
    ASSERT_TRUE(Until([&] { return Mode() == FlightRecorder::Mode::record; }, 6.0)) << "back to the player";
    ui.Frames(2);
    EXPECT_EQ(Mark(), "");
    EXPECT_FALSE(Rocket::Instance->DisableMovement()) << "a fresh start";
}

// The back key in "Show me" starts the level again at once.
TEST_F(WatchTest, BackInShowMeStartsTheLevelAgain) {
    OpenLevel(*engine, Stage::moon, 1);
    ui.Frames(2);
    ui.Tap(Key::Back);
    ui.Frames(40);
    ASSERT_TRUE(ClickInto(Screen("PausePanel/ShowMe"), FlightRecorder::Mode::demo));
    ui.Frames(60);
    ui.Tap(Key::Back);
    ASSERT_TRUE(Until([&] { return Mode() == FlightRecorder::Mode::record; }, 5.0));
    EXPECT_FALSE(UIGameController::Instance->PauseState());
}

// "Watch best" on the level start panel plays the kept landing; back returns to that panel.
TEST_F(WatchTest, WatchBestPlaysTheKeptLandingAndBackReturnsToTheStagePanel) {
    FlyToTheWinPanel();
    engine->LoadScene(Constants::Scene_MainMenu);
    ui.Frames(30);
    UIMainMenuController& menu = *UIMainMenuController::Instance;
    menu.BtnStart_Click();
    ui.Frames(40);
    GameObject& panel = *menu.data.levelStages[0];
    UIStageController& stage = *panel.GetComponent<UIStageController>();
    stage.BtnLevel_Click(0);
    EXPECT_FALSE(stage.data.watchBestButton->ActiveSelf()) << "level 1 has no landing kept";
    stage.BtnLevel_Click(1);
    ASSERT_TRUE(stage.data.watchBestButton->ActiveSelf());
    ui.Frames(30);
    ASSERT_TRUE(ClickInto(*stage.data.watchBestButton, FlightRecorder::Mode::replay));
    ui.Frames(60);
    ui.Tap(Key::Back);
    ASSERT_TRUE(
        Until([] { return UIMainMenuController::Instance && UIMainMenuController::Instance->levelPanelState; }, 5.0));
    EXPECT_EQ(UIMainMenuController::Instance->data.levelStages[0]->GetComponent<UIStageController>()->selectedLevel, 1);
}

// The ghost flies the best landing beside the player; the settings' switch turns it off.
TEST_F(WatchTest, TheGhostFliesTheBestLandingUnlessSwitchedOff) {
    const Replay best = FlyToTheWinPanel();
    OpenLevel(*engine, Stage::moon, 1);
    ui.Frames(31);
    ASSERT_TRUE(Ghost::Instance && Ghost::Instance->Object().ActiveSelf());
    const std::size_t steps = FlightRecorder::Instance->Recording().steps.size();
    const auto pose = best.PoseAt(static_cast<double>(steps));
    ASSERT_TRUE(pose);
    // The file keeps poses to 1/256 of a unit.
    EXPECT_NEAR(Ghost::Instance->Object().Position().x, pose->x, 0.01);
    EXPECT_NEAR(Ghost::Instance->Object().Position().y, pose->y, 0.01);

    engine->LoadScene(Constants::Scene_MainMenu);
    ui.Frames(2);
    UIMainMenuController::Instance->BtnGhost_Click();
    EXPECT_EQ(UIMainMenuController::Instance->data.ghostText->Text(), "Off");
    Written();
    EXPECT_EQ(Preferences(dir.Path() / "prefs.json").GetInt("Ghost", -1), 0) << "saved";
    OpenLevel(*engine, Stage::moon, 1);
    ui.Frames(2);
    EXPECT_FALSE(Ghost::Instance->Object().ActiveSelf());
}

}  // namespace
}  // namespace rb
