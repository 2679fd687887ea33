#include <gtest/gtest.h>

#include <string>

#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/game/ui_game_controller.hpp"
#include "ui/game/ui_win_panel_controller.hpp"
#include "ui/menu/ui_main_menu_controller.hpp"
#include "ui/menu/ui_stage_controller.hpp"

namespace rb {
namespace {

// A "Level" no stage panel writes, from a damaged or edited prefs.json: the game scene, its pause
// title, its win panel and the menu that reopens the level read it as the nearest level, and say
// so once.
TEST(StoredLevel, AValueOutsideTheLevelsIsReadAsTheNearestOne) {
    const struct {
        long long stored;
        const char* title;  // the pause title and the win panel's
        const char* panel;  // the stage panel's title, reopened from the menu
        bool warned;
    } cases[] = {
        {3, "moon 4", "Level 4", false},   {39, "moon 40", "Level 40", false},
        {40, "moon 40", "Level 40", true}, {2147483647, "moon 40", "Level 40", true},
        {-1, "moon 1", "Level 1", true},   {-2147483648LL, "moon 1", "Level 1", true},
    };
    for (const auto& c : cases) {
        const std::string warning = "the preference \"Level\" holds " + std::to_string(c.stored) + ", outside 0..39";
        test::TempDir dir;
        test::WriteText(dir.Path() / kPreferencesFileName,
                        R"({"ints": {"Init": 0, "GotConsent": 1, "Tutorial": 0, "Stage": 0, "Level": )" +
                            std::to_string(c.stored) + "}}");
        LogCapture log;
        test::TestEngine engine{dir.Path()};
        RegisterContent(*engine);
        engine->LoadScene(Constants::Scene_Game);
        engine.Frames(2);
        ASSERT_TRUE(UIGameController::Instance && UIWinPanelController::Instance) << c.stored;
        EXPECT_EQ(UIGameController::Instance->data.pauseTitle->Text(), c.title) << c.stored;
        EXPECT_EQ(UIWinPanelController::Instance->data.winPanelText->Text(), c.title) << c.stored;
        int warnings = 0;
        for (const LogLine& line : log.Lines()) warnings += line.text.find(warning) != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, c.warned ? 1 : 0) << c.stored << ": once, however many read it";

        // Back to the menu as a replay watched from a stage panel goes: the panel of that level opens.
        PlayerPrefs::SetInt(Constants::PlayerPref_level, static_cast<int>(c.stored));
        UIMainMenuController::ReopenLevelOnStart();
        engine->LoadScene(Constants::Scene_MainMenu);
        engine.Frames(2);
        const UIStageController* moon = nullptr;
        for (const UIStageController* stage :
             engine->ActiveScene().Root().GetComponentsInChildren<UIStageController>(true))
            if (stage->data.myStage == Stage::moon) moon = stage;
        ASSERT_NE(moon, nullptr);
        EXPECT_EQ(moon->data.levelTitle->Text(), c.panel) << c.stored;
    }
}

}  // namespace
}  // namespace rb
