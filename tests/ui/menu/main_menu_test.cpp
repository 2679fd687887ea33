/*
 * Drives the main menu through its controller's methods and through clicks and keys, then checks
 * the animator states, the live preferences and the copy saved on disk. Most tests use MenuTest on
 * a fresh data folder, where the consent question is already sliding in, so they dismiss it before
 * they touch the rest. Slides take time: a test calls Settle between steps unless it wants to act
 * in the middle of one. Tests that need a prepared preferences file or no menu stand outside the
 * fixture, the last of them checking how web addresses reach an outside program.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "online/firebase_controller.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"
#include "platform/core/url_opener.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "startup/playtime_controller.hpp"
#include "tests/ui/menu/menu_fixture.hpp"

namespace rb {
namespace {

using test::MenuTest;

// The value in memory; Saved() reads the file instead, and the tests use both to tell a change
// from a stored change.
int Stage() { return PlayerPrefs::GetInt(Constants::PlayerPref_stage); }

TEST_F(MenuTest, TheCarouselWrapsBothWaysAndIgnoresPressesMidSlide) {
    DismissConsent();
    player.Click(Ui("Play"));
    Settle();
    ASSERT_TRUE(Menu().levelPanelState);

    Menu().BtnLeftRight_Click(true);
    EXPECT_EQ(Stage(), 1);
    EXPECT_EQ(AnimatorOf("StageMars").CurrentStateName(), "StageSlideRightIn");
    EXPECT_EQ(AnimatorOf("StageMoon").CurrentStateName(), "StageSlideLeftOut");
    // Five frames are about 0.08 s, well inside the slide that Settle gives 0.6 s to finish.
    engine.Frames(5);
    // Mid-slide: nothing moves, the same stage is stored again.
    Menu().BtnLeftRight_Click(true);
    EXPECT_EQ(Stage(), 1);
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_stage), 1);
    // A second step taken here would have brought StageSpace in, so its untouched state shows that
    // the press was ignored.
    EXPECT_EQ(AnimatorOf("StageSpace").CurrentStateName(), "Hidden");
    Settle();

    Menu().BtnLeftRight_Click(false);
    Settle();
    EXPECT_EQ(Stage(), 0);
    // The index wraps from 0 to 3, and the slides run the other way: the new stage enters on the
    // left and the old one leaves on the right.
    Menu().BtnLeftRight_Click(false);  // left from the first stage: the last one
    EXPECT_EQ(Stage(), 3);
    EXPECT_EQ(AnimatorOf("StageSaturn").CurrentStateName(), "StageSlideLeftIn");
    EXPECT_EQ(AnimatorOf("StageMoon").CurrentStateName(), "StageSlideRightOut");
    Settle();
    Menu().BtnLeftRight_Click(true);  // and right from the last one: the first
    EXPECT_EQ(Stage(), 0);
    EXPECT_TRUE(Menu().levelPanelState);
    // The camera shows the stage's colour.
    Settle();
    EXPECT_EQ(Camera::Main()->BackgroundColor(), Constants::StageColor[0]);
}

TEST_F(MenuTest, OneBackKeyPressClosesTheStagePanelAndTheSettings) {
    DismissConsent();
    // Both panels are opened without a frame between them, so they slide together and the third
    // call below lands in the middle of the settings' slide.
    Menu().BtnStart_Click();
    Menu().BtnSettings_Click();
    // While they slide, neither can be closed.
    Menu().BtnSettings_Click();
    EXPECT_TRUE(Menu().pausePanelState);
    Settle();
    // A single press has to close both panels; the state flags change at once, while the slides
    // out are still running.
    player.Tap(Key::Back);
    EXPECT_FALSE(Menu().levelPanelState);
    EXPECT_FALSE(Menu().pausePanelState);
    EXPECT_EQ(AnimatorOf("StageMoon").CurrentStateName(), "StageSlideLeftOut");
    EXPECT_EQ(AnimatorOf("Settings").CurrentStateName(), "SettingsPanelSlideOut");
    // Nothing open: the back key does nothing and never quits.
    Settle();
    player.Tap(Key::Back);
    EXPECT_FALSE(Menu().levelPanelState);
    EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(MenuTest, CameraZoomCyclesWithTheViewsBottomEdgeKept) {
    DismissConsent();
    const struct {
        int zoom;
        float size;
        const char* label;
    } expected[] = {{1, 15.0f, "Medium"}, {0, 12.0f, "High"}, {1, 15.0f, "Medium"}};
    // A fresh start is at zoom 0, so the first press goes to 1 and the table begins with Medium.
    Menu().BtnSettings_Click();
    Settle();
    for (const auto& e : expected) {
        player.Click(Ui("Settings/Card/Switches/Camera zoom/Level"));
        EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_cameraZoomLevel), e.zoom);
        const Camera& camera = *Camera::Main();
        EXPECT_EQ(camera.OrthographicSize(), e.size);
        // The orthographic size is half the view's height, so the bottom edge is y minus size. At
        // 15 the camera must stand at y 2, at 12 at y -1, and both give -13.
        EXPECT_FLOAT_EQ(camera.Object().Position().y - camera.OrthographicSize(), -13.0f);
        EXPECT_EQ(Ui("Settings/Card/Switches/Camera zoom/Level/Text").GetComponent<TextLabel>()->Text(), e.label);
    }
}

// A zoom no button writes, from a damaged or edited prefs.json, leaves the view as it is until the
// button is pressed, which goes to High.
TEST(MainMenu, ACameraZoomOutsideTheTwoGoesToHighAtThePress) {
    // The two ends of int are where a step up or down would overflow; 2 lies just past the valid
    // values, and -3 is a negative that a plain remainder would keep negative.
    for (const char* stored : {"2147483647", "-2147483648", "-3", "2"}) {
        const std::string was = "\"CameraZoom\": 0";
        std::string prefs = test::kReturningPlayer;
        // Relies on the exact spacing in kReturningPlayer: if the text isn't found, replace throws
        // std::out_of_range.
        prefs.replace(prefs.find(was), was.size(), "\"CameraZoom\": " + std::string(stored));
        test::TempDir dir;
        // The file must be there before the engine is built, because the engine reads the
        // preferences as it starts.
        test::WriteText(dir.Path() / kPreferencesFileName, prefs);
        test::TestEngine engine{dir.Path()};
        test::UiDriver player{engine};
        RegisterContent(*engine);
        engine->LoadScene(Constants::Scene_MainMenu);
        engine.Frames(2);
        UIMainMenuController::Instance->BtnSettings_Click();
        engine.Seconds(0.6);
        GameObject* zoom =
            Scenes::FindWithTag(SceneTransition::kCanvasTag)->Find("Settings/Card/Switches/Camera zoom/Level");
        ASSERT_NE(zoom, nullptr);
        // Loading the menu and opening the settings must not have corrected the stored number, or
        // the press below would start from a valid one.
        ASSERT_EQ(std::to_string(PlayerPrefs::GetInt(Constants::PlayerPref_cameraZoomLevel)), stored);
        player.Click(*zoom);
        // The fallback of -1 keeps a missing entry from passing as zoom 0.
        EXPECT_EQ(test::SavedPrefs(dir.Path()).GetInt(Constants::PlayerPref_cameraZoomLevel, -1), 0) << stored;
        EXPECT_EQ(zoom->Find("Text")->GetComponent<TextLabel>()->Text(), "High") << stored;
        EXPECT_EQ(Camera::Main()->OrthographicSize(), 12.0f) << stored;
    }
}

TEST_F(MenuTest, TheRatingQuestionComesOnceAfterMoreThanRTimerMinutes) {
    // The question is decided as the menu loads, so new values need a fresh visit to take effect.
    auto visitMenu = [&] {
        engine->LoadScene(Constants::Scene_MainMenu);
        engine.Frames(2);
    };
    // The delay is the remote setting "rTimer", in minutes.
    ASSERT_NE(FirebaseController::Instance.Get(), nullptr);
    FirebaseController::Instance->RemoteDictionary[Constants::Remote_RTimer] = 2;
    // The comparison is strict: 2 minutes are 120 s, so 120 doesn't ask and 120.5 does.
    PlaytimeController::Playtime = 120.0f;  // exactly 2 minutes: not yet
    visitMenu();
    EXPECT_EQ(AnimatorOf("RateQuestion").CurrentStateName(), "Hidden");
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_rateGameQuestion), 1);

    PlaytimeController::Playtime = 120.5f;
    visitMenu();
    EXPECT_EQ(AnimatorOf("RateQuestion").CurrentStateName(), "SlideIn");
    // The flag drops to 0 when the question is shown, before it is answered. On the last visit the
    // playtime is still 120.5, so this flag is what keeps the question hidden.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_rateGameQuestion), 0);
    Settle();
    player.Click(Ui("RateQuestion/Card/No"));
    EXPECT_EQ(AnimatorOf("RateQuestion").CurrentStateName(), "SlideOut");

    visitMenu();
    EXPECT_EQ(AnimatorOf("RateQuestion").CurrentStateName(), "Hidden");
}

TEST_F(MenuTest, ConsentAnswersAndTheWithdrawalAreSaved) {
    // A fresh start asks.
    EXPECT_EQ(AnimatorOf("ConsentQuestion").CurrentStateName(), "ConsentSlideIn");
    Settle();
    player.Click(Ui("ConsentQuestion/Card/Yes"));
    // Two values are kept: the answer, and whether one was given. Yes stores 1 and 1, No stores 0
    // and 1, and a withdrawal stores 0 and 0, which brings the question back.
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_consent), 1);
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_gotConsent), 1);
    EXPECT_EQ(AnimatorOf("ConsentQuestion").CurrentStateName(), "ConsentSlideOut");
    Settle();

    player.Click(Ui("SettingsButton"));
    Settle();
    player.Click(Ui("Settings/Card/Links/WithdrawConsent"));
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_consent), 0);
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_gotConsent), 0);
    EXPECT_EQ(AnimatorOf("ConsentQuestion").CurrentStateName(), "ConsentSlideIn");
    Settle();
    player.Click(Ui("ConsentQuestion/Card/No"));
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_consent), 0);
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_gotConsent), 1);
}

TEST_F(MenuTest, TheSoundSwitchFlipsAndSavesTheSetting) {
    DismissConsent();
    Menu().BtnSettings_Click();
    Settle();
    player.Click(Ui("Settings/Card/Switches/Sound/Switch/Icon"));
    // The saved value, the button and the audio system are checked together, because a flip has to
    // reach all three.
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_sound), 0);
    EXPECT_FALSE(Menu().data.audioButton->IsOn());
    EXPECT_TRUE(Audio::Paused());
    player.Click(Ui("Settings/Card/Switches/Sound/Switch/Icon"));
    EXPECT_EQ(Saved().GetInt(Constants::PlayerPref_sound), 1);
    EXPECT_TRUE(Menu().data.audioButton->IsOn());
    EXPECT_FALSE(Audio::Paused());
}

TEST_F(MenuTest, OnlyUnlockedLevelsCanBePressed) {
    DismissConsent();
    player.Click(Ui("Play"));
    Settle();
    EXPECT_TRUE(Ui("StageMoon/Levels/Level1").GetComponent<Button>()->IsInteractable());
    EXPECT_FALSE(Ui("StageMoon/Levels/Level2").GetComponent<Button>()->IsInteractable());
    EXPECT_FALSE(Ui("StageSpace/Levels/Level1").GetComponent<Button>()->IsInteractable());
    player.Click(Ui("StageMoon/Levels/Level2"));
    // Layer 1 of the stage's animator carries the start panel, apart from the slides on the
    // default layer. An empty name means nothing has played there, so the locked level's click did
    // nothing.
    EXPECT_EQ(AnimatorOf("StageMoon").CurrentStateName(1), "");
    player.Click(Ui("StageMoon/Levels/Level1"));
    EXPECT_EQ(AnimatorOf("StageMoon").CurrentStateName(1), "startPanelSlideIn");
    EXPECT_EQ(Ui("StageMoon/StartPanel/LevelPoints").GetComponent<TextLabel>()->Text(), "level not played");
}

TEST(UrlOpener, OnlyWebAddressesAreHandedOverAndThenAsOneArgument) {
    // Among them are other schemes, a leading dash, an empty text, an address with no host, a
    // space and a trailing newline.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-x", "", "https://", "http://a b",
                                "ftp://example.com", "https://a.example/\n"}) {
        LogCapture log;
        EXPECT_FALSE(UrlOpener::Open(refused)) << refused;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "only http and https addresses are opened")) << refused;
    }
    // The opener gets the address as it stands, with nothing a shell would read into it.
    test::TempDir dir;
    const auto script = dir.Path() / "opener";
    const auto out = dir.Path() / "argument";
    test::WriteText(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out.string() + ".part' && mv '" +
                                out.string() + ".part' '" + out.string() + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The program is a setting shared by the whole process, so it is put back at the end. The
    // checks between are EXPECTs, and a failed one still reaches that line.
    const std::string before = UrlOpener::Program();
    UrlOpener::SetProgram(script.string());
    // The capitals show that the scheme is matched without regard to case. A shell would split or
    // expand the rest; the expected "1|" in front proves that it arrived as one argument.
    const std::string address = "HTTPS://example.com/a?b=1;touch${IFS}x&c=$(id)";
    EXPECT_TRUE(UrlOpener::Open(address));
    // The program runs on its own after Open returns, so this polls for its file for up to 500
    // times 10 ms, about 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::ReadText(out), "1|" + address);
    UrlOpener::SetProgram(dir.Path().string() + "/missing");
    LogCapture log;
    EXPECT_FALSE(UrlOpener::Open("https://example.com/"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "did not start"));
    UrlOpener::SetProgram(before);
}

}  // namespace
}  // namespace rb
