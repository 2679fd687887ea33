/*
 * Checks a menu stage panel, first its static text helpers alone and then the panel inside the
 * running menu. Scores go in through SetScore and are read back from the row and title labels,
 * while level choices go in through the panel's button handlers and are read back from the start
 * panel, the stored preferences and the scene transition. Points and unlocked levels come from the
 * FileManager, so the tests store them there before they choose a level. Sign-in and leaderboard
 * answers take several frames, so that test runs frames up to a limit until they show.
 */
#include <gtest/gtest.h>

#include "online/google_play_games_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "progress/file_manager.hpp"
#include "progress/stage_data.hpp"
#include "tests/ui/menu/menu_fixture.hpp"
#include "ui/menu/ui_stage_controller.hpp"

namespace rb {
namespace {

using test::MenuTest;

// The unplayed text depends on the rounded value, not on the points being zero: 0.5 is a tie that
// goes to the even 0 and so still reads as not played. The same rule sends both 1.5 and 2.5 to 2,
// and 538.5 down to 538.
TEST(StagePanelTexts, LevelPointsRoundHalvesToEvenAndStagePointsKeepTheirDecimals) {
    const struct {
        float points;
        const char* text;
    } levels[] = {{0.0f, "level not played"}, {0.4f, "level not played"}, {0.5f, "level not played"},
                  {1.5f, "Points: 2"},        {2.5f, "Points: 2"},        {538.5f, "Points: 538"},
                  {999.6f, "Points: 1000"}};
    for (const auto& l : levels) EXPECT_EQ(UIStageController::LevelPointsText(l.points), l.text) << l.points;
    EXPECT_EQ(UIStageController::StagePointsText(1234.5f), "Points: 1234.5");
    EXPECT_EQ(UIStageController::StagePointsText(2000.0f), "Points: 2000");
}

// The position decides what counts as a placeholder: the same name and points give a dash at
// position 0 and a full row at position 7.
TEST(StagePanelTexts, PlaceholderRowsReadAsADashAndRealRowsAsTheServiceAnswered) {
    using Texts = std::array<std::string, 3>;
    EXPECT_EQ(UIStageController::RowTexts(StageData::PlaceholderRank()), (Texts{"-", "", ""}));
    EXPECT_EQ(UIStageController::RowTexts(Rank("loading...", 0, 0, false)), (Texts{"-", "", ""}));
    EXPECT_EQ(UIStageController::RowTexts(Rank("Ada", 2950, 1, true)), (Texts{"#1", "Ada", "2950"}));
    // A real row keeps its texts even when they look like a placeholder's.
    EXPECT_EQ(UIStageController::RowTexts(Rank("loading...", 0, 7, false)), (Texts{"#7", "loading...", "0"}));
}

class StagePanelTest : public MenuTest {
protected:
    UIStageController& Moon() { return *Ui("StageMoon").GetComponent<UIStageController>(); }
    const std::string& Text(const std::string& path) { return Ui(path).GetComponent<TextLabel>()->Text(); }
};

// SetScore takes an index from zero while the rows are named from one, so index 2 fills Row3. The
// last argument of Rank marks the player's own entry, and only that one adds its position to the
// title.
TEST_F(StagePanelTest, RowsComeFromTheCacheAndOnlyThePlayersOwnRankReachesTheTitle) {
    EXPECT_EQ(Text("StageMoon/Title"), "Moon");
    EXPECT_EQ(Text("StageMoon/Points"), "Points: 0");
    UIStageController& moon = Moon();
    moon.SetScore(0, Rank("Ada", 2950, 1, false));
    moon.SetScore(2, Rank("Me", 1200, 3, true));
    moon.SetScore(3, Rank("loading...", 0, -1, true));  // a placeholder never changes the title
    EXPECT_EQ(Text("StageMoon/Leaderboard/Row1/Rank"), "#1");
    EXPECT_EQ(Text("StageMoon/Leaderboard/Row1/Name"), "Ada");
    EXPECT_EQ(Text("StageMoon/Leaderboard/Row1/Points"), "2950");
    // A placeholder row is an empty slot: a dash, no name, no points.
    EXPECT_EQ(Text("StageMoon/Leaderboard/Row4/Rank"), "-");
    EXPECT_EQ(Text("StageMoon/Leaderboard/Row4/Name"), "");
    EXPECT_EQ(Text("StageMoon/Leaderboard/Row4/Points"), "");
    EXPECT_EQ(Text("StageMoon/Title"), "Moon #3");
    // The player's own row is drawn opaque, the others at about half opacity.
    EXPECT_EQ(Ui("StageMoon/Leaderboard/Row3/Name").GetComponent<TextLabel>()->GetColor(),
              (Color{206.0f / 255.0f, 76.0f / 255.0f, 76.0f / 255.0f, 1.0f}));
    EXPECT_EQ(Ui("StageMoon/Leaderboard/Row1/Name").GetComponent<TextLabel>()->GetColor(),
              (Color{207.0f / 255.0f, 75.0f / 255.0f, 104.0f / 255.0f, 127.0f / 255.0f}));
    moon.SetScore(9, Rank("Zed", 10, 10, false));
    EXPECT_EQ(Text("StageMoon/Leaderboard/Row10/Name"), "Zed") << "the tenth row is the last";
    // The rank replaces the earlier one on the title of the first frame.
    moon.SetRankInTitle(2);
    EXPECT_EQ(Text("StageMoon/Title"), "Moon #2");
    LogCapture log;
    // Index 10 is one past the last row: the call has to come back with a single log message.
    moon.SetScore(10, Rank());
    EXPECT_EQ(log.Count("out of bounds"), 1);
}

// Levels count from zero in storage and from one on screen, so button 4 shows "Level 5" and stores
// 4. The 812.5 points show as 812, the even neighbour.
TEST_F(StagePanelTest, TheStartButtonStoresStageAndLevelAndStartsTheGame) {
    FileManager::Inst->UnlockLevel(Stage::moon, 4);
    FileManager::Inst->SetPoints(Stage::moon, 4, 812.5f);
    UIStageController& moon = Moon();
    moon.BtnLevel_Click(4);
    EXPECT_EQ(Text("StageMoon/StartPanel/LevelPoints"), "Points: 812");
    EXPECT_EQ(Text("StageMoon/StartPanel/Level"), "Level 5");
    LogCapture log;
    moon.BtnStartLevel_Click();
    EXPECT_EQ(log.Count("Start"), 1);
    // No frame runs between the click and these checks: the choice has to be on disk when the
    // handler returns, before the game scene loads.
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_level), 4);
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_stage), 0);
    EXPECT_EQ(static_cast<std::string>(SceneTransition::sceneName), Constants::Scene_Game);
}

// A copy of a panel drives the texts of its own start panel, not those of the panel it came from.
TEST_F(StagePanelTest, ACopiedPanelShowsTheChosenLevelOnItsOwnStartPanel) {
    FileManager::Inst->UnlockLevel(Stage::moon, 4);
    FileManager::Inst->SetPoints(Stage::moon, 4, 812.5f);
    GameObject& original = Ui("StageMoon");
    GameObject& copy = Instantiate(original, original.Parent());
    engine.Frames(1);
    copy.GetComponent<UIStageController>()->BtnLevel_Click(4);
    // Looks the labels up from the given panel, as both panels hold the same paths below them.
    const auto text = [](const GameObject& panel, const char* path) {
        return panel.Find(path)->GetComponent<TextLabel>()->Text();
    };
    EXPECT_EQ(text(copy, "StartPanel/LevelPoints"), "Points: 812");
    EXPECT_EQ(text(copy, "StartPanel/Level"), "Level 5");
    // Fails when the copied controller still points at the labels of the original.
    EXPECT_NE(text(original, "StartPanel/Level"), "Level 5");
}

// The 7 stands for a choice left from earlier. It must be overwritten with 0, and the stage must
// come from the panel itself, here 2 for StageSpace.
TEST_F(StagePanelTest, AStartBeforeAnyLevelButtonStartsLevelZeroOfThePanelsStage) {
    PlayerPrefs::SetInt(Constants::PlayerPref_level, 7);
    Ui("StageSpace").GetComponent<UIStageController>()->BtnStartLevel_Click();
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_stage), 2);
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_level), 0);
}

TEST_F(StagePanelTest, SigningInFromThePanelFetchesItsLeaderboardWithTheSpinnerTurning) {
    DismissConsent();
    player.Click(Ui("Play"));
    Settle();
    // The game signs in by itself at start; signed out, the panel offers the sign-in.
    GooglePlayGamesController::Instance->LogOut();
    engine.Frames(2);
    ASSERT_FALSE(GooglePlayGamesController::Instance->IsLoggedIn());
    EXPECT_TRUE(Ui("StageMoon/SignIn").ActiveSelf());
    LogCapture log;
    player.Click(Ui("StageMoon/SignIn"));
    // The fetch starts only after the sign-in is answered, some frames after the click; the limit
    // keeps a missing answer from hanging the test.
    for (int i = 0; i < 120 && !Ui("StageMoon/Leaderboard/Spinner").ActiveSelf(); ++i) engine.Frames(1);
    EXPECT_TRUE(Ui("StageMoon/Leaderboard/Spinner").ActiveSelf());
    EXPECT_FALSE(Ui("StageMoon/Leaderboard/Update").ActiveSelf());
    // Either message ends the wait, so a failed fetch does not use up all 300 frames.
    for (int i = 0; i < 300 && log.Count("UpdateLeaderboard") + log.Count("UpdateLeaderboard FAIL") == 0; ++i)
        engine.Frames(1);
    EXPECT_EQ(log.Count("UpdateLeaderboard"), 1);
    EXPECT_FALSE(Ui("StageMoon/Leaderboard/Spinner").ActiveSelf());
    EXPECT_TRUE(Ui("StageMoon/Leaderboard/Update").ActiveSelf());
    EXPECT_FALSE(Ui("StageMoon/SignIn").ActiveSelf());
    EXPECT_NE(Text("StageMoon/Leaderboard/Row1/Name"), "loading...");

    // The carousel's next panel refreshes itself; a withdrawn consent signs out, and the sign-in
    // button is back on the next frame.
    log.Clear();
    // Calls the button directly, without the pointer, and no frame runs before the next check: the
    // refresh has to start within the click itself.
    Moon().Object().Find("Right")->GetComponent<Button>()->Click();
    EXPECT_TRUE(Ui("StageMars/Leaderboard/Spinner").ActiveSelf());
    EXPECT_FALSE(Ui("StageMoon/Leaderboard/Spinner").ActiveSelf()) << "the panel left behind fetches nothing";
    Menu().BtnRevokeConsent_Click();
    engine.Frames(1);
    EXPECT_TRUE(Ui("StageMars/SignIn").ActiveSelf());
}

// Compares with the count read beforehand, so the test does not depend on where the counter
// starts. Both clicks come before any frame runs, so the second meets a transition still in
// progress and must add nothing.
TEST_F(StagePanelTest, EveryAcceptedTransitionCountsAnAdOpportunity) {
    const int before = PlayerPrefs::GetInt(Constants::PlayerPref_adCounter);
    Moon().BtnStartLevel_Click();
    Moon().BtnStartLevel_Click();  // dropped while the cover runs
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_adCounter), before + 1);
}

}  // namespace
}  // namespace rb
