/*
 * Drives the game scene's interface with simulated pointers, keys, a pad and focus loss, and
 * checks pausing, panels, rewards, ads, focus and the tutorial. A test opens a scene, runs frames
 * so that slides and transitions progress, acts, and then reads back animators, preferences and
 * saved files. The scene's objects are reached through shared Instance handles that lead to new
 * objects after a restart, so lookups are repeated rather than kept. The local ad and analytics
 * services work on their own threads: their results must be settled, and a frame run, before a
 * check can rely on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/flight_run.hpp"
#include "content/menu_widgets.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "online/ad_mob_controller.hpp"
#include "online/firebase_controller.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/headless_audio.hpp"
#include "platform/core/log.hpp"
#include "platform/input/controls.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/screen.hpp"
#include "platform/services/local_ad_network.hpp"
#include "platform/services/local_analytics_services.hpp"
#include "platform/services/online_services.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/interface_events.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "presentation/sound_controller.hpp"
#include "progress/file_manager.hpp"
#include "tests/support/draw_probe.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/support/online_fixture.hpp"
#include "tests/support/saved_progress.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/ui_driver.hpp"
#include "ui/game/toast.hpp"
#include "ui/game/ui_game_controller.hpp"
#include "ui/game/ui_info_panel.hpp"
#include "ui/game/ui_tutorial.hpp"
#include "ui/game/ui_win_panel_controller.hpp"

namespace rb {
namespace {

// The rocket stands on plain ground, far from the platform: nothing decides the level by itself.
constexpr const char* kQuietLevel = R"({"rocket": {"position": [0, 3.55]}, "objects": [
    {"name": "Ground", "shapes": [{"type": "chain", "points": [[-50, 2], [50, 2]]}]},
    {"name": "Platform", "tag": "Platform", "position": [25, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]}]})";

// The real game scene on a test engine, driven through the pointer and the keys.
class GameScreenTest : public ::testing::Test {
protected:
    // Replaces all the stage's levels, not only the one a test opens, because restarting, skipping
    // and going on to the next level must land on quiet ground too.
    void SetUp() override {
        for (int i = 0; i < Constants::LevelsPerStage; ++i) test::UseLevel(*engine, Stage::moon, i, kQuietLevel);
    }
    // The index counts from 0. The two frames let the new scene start before a test looks anything
    // up; a test may call this again to leave the current level for another one.
    void Open(int level) {
        OpenLevel(*engine, Stage::moon, level);
        ui.Frames(2);
    }
    // The path starts below the controller's own object and is resolved anew on each call, so the
    // result belongs to the scene open at that moment. Do not keep the reference across a restart
    // or another Open.
    GameObject& At(const std::string& path) {
        GameObject* found = UIGameController::Instance->Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    Animator& AnimatorOf(const std::string& panel) { return *At(panel).GetComponent<Animator>(); }
    std::string TextOf(const std::string& path) { return At(path).GetComponent<TextLabel>()->Text(); }
    // Asks whether the button can be pressed, not whether it is visible: an inactive offer is a
    // button that does not react.
    bool SkipOffered() { return At("PausePanel/SkipLevel").GetComponent<Button>()->IsInteractable(); }
    // The path below the game's canvas of a control ("" for none).
    std::string PathOf(const Selectable* control) {
        // Built from the control upwards: "Resume" first, then its parent in front of it,
        // "PausePanel/Resume". The walk ends at the controller's object, so the control must lie
        // somewhere below that object.
        std::string path;
        if (control == nullptr) return path;
        for (const GameObject* o = &control->Object(); o != &UIGameController::Instance->Object(); o = o->Parent()) {
            path = path.empty() ? o->name : o->name + "/" + path;
        }
        return path;
    }
    std::string Focused() { return PathOf(engine->System<InterfaceEvents>().Focused()); }
    // Waits for a panel's slide, then clicks one of its buttons.
    void Press(const std::string& path) {
        // Frames advance the slide even at time scale 0, so this wait also works for the pause
        // panel. Clicking earlier would aim at a button that is still moving.
        ui.Frames(40);
        ui.Click(At(path));
    }

    // The order of these three members matters: the engine is built on the directory's path and
    // the driver on the engine. Destruction runs the other way round, so the directory outlives
    // the engine that uses it.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    test::UiDriver ui{engine};
};

TEST_F(GameScreenTest, SkippingIsOfferedOnlyWhileTheNextLevelIsLockedAndThereIsOne) {
    // Titles count from 1 and indexes from 0, so index 3 reads "moon 4" and the level that decides
    // about skipping is index 4.
    Open(3);
    EXPECT_TRUE(SkipOffered());
    EXPECT_EQ(TextOf("PausePanel/Title"), "moon 4");

    FileManager::Inst->UnlockLevel(Stage::moon, 4);
    FileManager::Inst->SaveGame();
    // Opened again because the check is about what a freshly made scene offers once index 4 is
    // unlocked.
    Open(3);
    EXPECT_FALSE(SkipOffered()) << "the next level is open already";

    Open(39);
    EXPECT_FALSE(SkipOffered()) << "the last level has no next one";
    EXPECT_EQ(TextOf("PausePanel/Title"), "moon 40");
}

TEST_F(GameScreenTest, TheBackKeyPausesAndResumesWhileThePanelSlidesInRealTime) {
    Open(0);
    ui.Tap(Key::Back);
    // Taken after the pause key, so the comparison 60 frames later covers only the time spent
    // paused.
    const Vec3 rocketAt = Rocket::Instance->Object().Position();
    EXPECT_TRUE(UIGameController::Instance->PauseState());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(AnimatorOf("PausePanel").CurrentStateName(), UIGameController::kSlideIn);
    EXPECT_EQ(&At("PausePanel"), UIGameController::Instance->Object().Children().back().get()) << "drawn on top";
    ui.Frames(60);
    EXPECT_EQ(AnimatorOf("PausePanel").NormalizedTime(), 1.0f) << "the slide ran at time scale 0";
    EXPECT_EQ(At("PausePanel").GetComponent<RectTransform>()->AnchoredPosition(), (Vec2{0.0f, -110.0f}))
        << "at rest under the info panel";
    EXPECT_EQ(Rocket::Instance->Object().Position(), rocketAt) << "the flight stands still";

    ui.Tap(Key::Back);
    EXPECT_FALSE(UIGameController::Instance->PauseState());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(AnimatorOf("PausePanel").CurrentStateName(), UIGameController::kSlideOut);
}

TEST_F(GameScreenTest, MovementButtonsHoldTheRocketsControlsAlsoWhilePaused) {
    Open(0);
    const struct {
        // Each row pairs a button with the input flag it must hold, as a pointer to member, so one
        // loop can press the buttons in turn and read the matching flag from the rocket.
        const char* button;
        bool UserInput::*flag;
    } cases[] = {{"LeftButton", &UserInput::left}, {"RightButton", &UserInput::right}, {"UpButton", &UserInput::up}};
    for (const auto& c : cases) {
        ASSERT_TRUE(At(c.button).ActiveSelf()) << c.button;
        // Pointer 1 stands for a finger; the driver's default pointer is the mouse. Down and up
        // are sent apart because the flag must be true between them and false after.
        ui.PointerDown(1, test::CentreOf(At(c.button)));
        EXPECT_TRUE(Rocket::Instance->UserInput.*c.flag) << c.button;
        ui.PointerUp(1);
        EXPECT_FALSE(Rocket::Instance->UserInput.*c.flag) << c.button;
    }
    UIGameController::Instance->ChangePauseState();
    ui.PointerDown(2, test::CentreOf(At("UpButton")));
    EXPECT_TRUE(Rocket::Instance->UserInput.up) << "the buttons do not look at the pause";
    ui.PointerUp(2);
}

TEST_F(GameScreenTest, RestartWhilePausedRunsAtFullSpeedAgain) {
    Open(2);
    ui.Click(At("PauseButton"));
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    // Kept only to compare addresses: the restart replaces the controller, so this pointer must
    // not be dereferenced afterwards.
    const UIGameController* before = UIGameController::Instance.Get();
    Press("PausePanel/Restart");
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "before the transition starts";
    engine.Seconds(3.0);
    // An assertion that stops the test, since the lines below go through the handle.
    ASSERT_TRUE(UIGameController::Instance);
    EXPECT_NE(UIGameController::Instance.Get(), before) << "a new game scene";
    EXPECT_FALSE(UIGameController::Instance->PauseState());
    // The stored level is still index 2: a restart loads the same level again and does not move
    // on.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_level), 2);
}

TEST_F(GameScreenTest, ACrashShowsTheLosePanelWithoutStoppingTime) {
    Open(0);
    // The lose panel's animator waits at speed 0. The crash sets the speed to 1, which lets the
    // slide run, while the game's time scale stays at 1, unlike in a pause.
    EXPECT_EQ(AnimatorOf("LosePanel").Speed(), 0.0f);
    Rocket::Instance->LandingFailed();
    EXPECT_EQ(AnimatorOf("LosePanel").Speed(), 1.0f);
    EXPECT_EQ(AnimatorOf("LosePanel").CurrentStateName(), UIGameController::kSlideIn);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Press("LosePanel/Menu");
    engine.Seconds(3.0);
    EXPECT_EQ(engine->ActiveScene().Name(), Constants::Scene_MainMenu);
}

TEST_F(GameScreenTest, ARewardActsOnceAndOnlyWhenThisScreenAskedForIt) {
    Open(4);
    UIGameController& screen = *UIGameController::Instance;
    // Calls the reward handler directly while WaitForReward is false. Neither the unlock nor the
    // change of panels may happen then.
    screen.Instance_OnAdRewarded();
    EXPECT_FALSE(FileManager::Inst->LevelIsUnlocked(Stage::moon, 5)) << "no video was asked for";
    EXPECT_TRUE(At("LosePanel").ActiveSelf());

    ui.Click(At("PauseButton"));
    // The button sets WaitForReward, and the first reward clears it again. That flag is what
    // separates the accepted report from the early one above and the repeated one below.
    Press("PausePanel/SkipLevel");
    EXPECT_TRUE(screen.WaitForReward());
    screen.Instance_OnAdRewarded();
    EXPECT_FALSE(screen.WaitForReward());
    // Read from the directory on disk, not from the FileManager in memory, so this shows that the
    // unlock was really written.
    const auto saved = test::SavedStage(dir.Path(), "Moon");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->levels[5].isUnlocked) << "unlocked and saved";
    EXPECT_EQ(saved->levels[4].points, 0.0f);
    EXPECT_EQ(TextOf("WinPanel/TxtPoints"), "Level Points: 0");
    EXPECT_EQ(AnimatorOf("WinPanel").CurrentStateName(), UIWinPanelController::kSlideIn);
    EXPECT_FALSE(At("LosePanel").ActiveSelf());

    // The panel serves as a marker. An accepted reward switches it off, as seen just above, so
    // finding it still on after another report means that the report was ignored.
    At("LosePanel").SetActive(true);
    screen.Instance_OnAdRewarded();
    EXPECT_TRUE(At("LosePanel").ActiveSelf()) << "the second report of one video does nothing";
}

// The whole skip on the game's local services: the button asks the house network for its video,
// which plays, and the network reports the reward on its own thread, and the screen acts on the main loop, once;
// the analytics file receives "Moon_4".
TEST_F(GameScreenTest, ARewardedSkipOfMoonIndexFourOpensIndexFive) {
    Open(4);
    // The services answer on their own threads: let them finish, then run the frame that hands over.
    auto& network = dynamic_cast<LocalAdNetwork&>(*OnlineServices::Of(*engine).Ads());
    // Both casts are to references, so the test ends with std::bad_cast if the engine runs
    // services other than the local ones.
    auto& analytics = dynamic_cast<LocalAnalyticsServices&>(*OnlineServices::Of(*engine).Analytics());
    const auto settle = [this] { test::SettleLocalServices(*engine, [this] { ui.Frames(1); }); };
    settle();
    ASSERT_TRUE(FirebaseController::Instance && FirebaseController::Instance->FirebaseIsReady());
    UIGameController& screen = *UIGameController::Instance;
    ui.Click(At("PauseButton"));
    Press("PausePanel/SkipLevel");
    EXPECT_TRUE(screen.WaitForReward());
    // The house video counts down its 5 s before it pays out.
    for (int frame = 0; frame < 600 && screen.WaitForReward(); ++frame) {
        // The frame after the flush lets the main loop act on what the network reported from its
        // own thread. The limit of 600 rounds makes a reward that never comes fail the assertion
        // below instead of hanging the test.
        network.Flush();
        ui.Frames(1);
    }
    ASSERT_FALSE(screen.WaitForReward()) << "the reward came back";

    const auto saved = test::SavedStage(dir.Path(), Constants::PathMoon);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->levels[5].isUnlocked) << "unlocked and saved";
    EXPECT_EQ(saved->levels[4].points, 0.0f);
    EXPECT_EQ(TextOf("WinPanel/TxtPoints"), "Level Points: 0");
    EXPECT_FALSE(At("LosePanel").ActiveSelf());

    // The network reports the same video once more, on a thread of its own.
    At("LosePanel").SetActive(true);
    // Fires the event from a second thread, as the network does, and joins it at once, so the
    // report is complete before settle runs the frame that would act on it.
    std::thread([&network] { network.RewardedVideo().OnAdRewarded.Fire(); }).join();
    settle();
    EXPECT_TRUE(At("LosePanel").ActiveSelf()) << "a second report does nothing";

    // Settled once more before reading, so that the analytics service, which works on its own
    // thread, is done with the file.
    settle();
    const std::string events = test::ReadText(analytics.EventFile());
    EXPECT_NE(events.find(R"("name":"event_skip_level")"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("value":"Moon_4")"), std::string::npos) << events;
    // The first and the last match at the same place mean there is exactly one. This needs the
    // check above, because two failed searches would compare equal as well.
    EXPECT_EQ(events.find(R"("value":"Moon_4")"), events.rfind(R"("value":"Moon_4")")) << "logged once";
}

TEST_F(GameScreenTest, NextLevelActsOnceAndTheLastLevelSaysSo) {
    Open(5);
    UIWinPanelController::Instance->EnableWinpanel(500.0f, false);
    ui.Frames(40);
    ui.Click(At("WinPanel/NextLevel"));
    // Pressed again before the transition has replaced the scene, so the same button gets both
    // clicks. If each one counted, the stored level would go from 5 to 7 instead of 6.
    ui.Click(At("WinPanel/NextLevel"));
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_level), 6) << "two presses, one step";
    engine.Seconds(3.0);
    EXPECT_EQ(TextOf("WinPanel/Title"), "moon 7");

    Open(39);
    UIWinPanelController::Instance->EnableWinpanel(500.0f, false);
    ui.Frames(40);
    ui.Click(At("WinPanel/NextLevel"));
    // Stops the test when there is no toast, since the next line takes element 0.
    ASSERT_EQ(engine->FindAllWithTag(Toast::kTag).size(), 1u);
    EXPECT_EQ(engine->FindAllWithTag(Toast::kTag)[0]->Child(0).Child(0).Child(0).GetComponent<TextLabel>()->Text(),
              "Good Job you reached the last level");
    // Lets the first toast run out, so that a toast found after the next press could only be a new
    // one.
    engine.Seconds(2.5);
    ui.Click(At("WinPanel/NextLevel"));
    EXPECT_TRUE(engine->FindAllWithTag(Toast::kTag).empty()) << "a second press does nothing, not even the toast";
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_level), 39);
}

// An interstitial covers a running level: under it nothing of the level moves, whatever keys are
// held, and the music is ducked; closed with Enter (its close button takes the focus), the level
// goes on from where it stood. The back key under it reaches the ad, not the level.
TEST_F(GameScreenTest, AnInterstitialHoldsTheLevelWithItsKeysAndDucksTheMusic) {
    Open(0);
    // The headless device lets the test read the volume that reaches the output, which the ad
    // lowers.
    auto& audio = dynamic_cast<HeadlessAudio&>(Audio::Device());
    ASSERT_TRUE(SoundController::Instance);
    const int music = 1;
    ASSERT_TRUE(SoundController::Instance->Source()->IsPlaying());
    // Measured before an ad is up. It is the reference for both checks below: multiplied by the
    // duck gain while the ad covers the level, and unchanged after it closes.
    const float loud = SoundController::Instance->Source()->Volume();
    Rocket& rocket = *Rocket::Instance;
    const struct { bool paused; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        // The second round starts from a paused level, to show that closing the ad does not resume
        // a level the player had paused.
        if (c.paused) ui.Tap(Key::Back);
        // The network loads the next interstitial on its own thread.
        test::SettleLocalServices(*engine, [this] { ui.Frames(1); });
        AdMobController::Instance->ShowInterstitial();
        // The hold is separate from the time scale. That is why the scale can still be 0 or 1,
        // just as the player left it, once the ad has closed.
        ASSERT_TRUE(Time::GameHeld()) << c.paused;
        ui.Frames(1);
        // Position, fuel and level time are noted once the ad is up and a frame has run, so
        // movement from before the ad does not count.
        const Vec3 at = rocket.Object().Position();
        const int fuel = rocket.data.fuel;
        const float seconds = Time::TimeSinceLevelLoad();
        ui.KeyDown(Key::Up);
        ui.KeyDown(Key::Left);
        ui.Tap(Key::Back);
        engine.Seconds(3.2);
        EXPECT_EQ(rocket.Object().Position(), at) << c.paused;
        EXPECT_EQ(rocket.data.fuel, fuel) << c.paused;
        EXPECT_EQ(Time::TimeSinceLevelLoad(), seconds) << c.paused;
        EXPECT_EQ(UIGameController::Instance->PauseState(), c.paused) << "the back key went to the ad";
        EXPECT_FLOAT_EQ(audio.Volume(music), loud * kDuckedMusicGain) << c.paused;
        // The steering keys are released while the ad is still up; otherwise they would act on the
        // rocket as soon as the level goes on.
        ui.KeyUp(Key::Up);
        ui.KeyUp(Key::Left);
        ui.Tap(Key::Submit);
        ui.Frames(1);
        EXPECT_FALSE(Time::GameHeld()) << "Enter closed the ad";
        EXPECT_EQ(Time::TimeScale(), c.paused ? 0.0f : 1.0f) << "the pause is kept as it was";
        EXPECT_FLOAT_EQ(audio.Volume(music), loud);
        ui.Frames(30);
        // Compares two truths: level time must have grown exactly when the level was not paused.
        // In the paused round both sides are false, which passes.
        EXPECT_EQ(Time::TimeSinceLevelLoad() > seconds, !c.paused) << "the level goes on unless paused";
    }
}

// The house banner at the top of the screen pushes the info panel's top edge down to its own
// bottom edge, whatever the window's shape; the panel follows a resize within a second.
TEST_F(GameScreenTest, TheInfoPanelHangsRightBelowTheBannerAtEveryWindowShape) {
    Open(0);
    test::SettleLocalServices(*engine, [this] { ui.Frames(1); });
    // The banner belongs to the persistent scene, not to the level, so this pointer stays usable
    // after the next level is opened further down.
    const GameObject* banner = engine->PersistentScene().Root().Find("HouseBanner/Banner");
    ASSERT_NE(banner, nullptr) << "the banner was shown";
    const struct { int width, height; } windows[] = {{1280, 720}, {800, 480}, {1920, 1080}, {720, 1280}, {2560, 1080}};
    for (const auto& w : windows) {
        Screen::SetSize(w.width, w.height);
        ui.Frames(70);
        // Canvas heights grow upwards, so y is the lower edge of the banner. The panel's top is an
        // anchor, a fraction of the canvas height: an anchor of 0.9 on a canvas 1000 high would be
        // 900, in the same units as the banner's edge.
        const float bannerBottom = banner->GetComponent<RectTransform>()->CanvasRect().y;
        const float panelTop =
            At("InfoPanel").GetComponent<RectTransform>()->AnchorMax().y * Canvas::ScreenRect().height;
        // Shows that the banner really takes up room. If its lower edge lay at the top of the
        // canvas, the next check would pass with a panel that was never pushed down.
        EXPECT_LT(bannerBottom, Canvas::ScreenRect().height) << w.width << "x" << w.height;
        EXPECT_NEAR(panelTop, bannerBottom, 0.5f) << w.width << "x" << w.height;
    }
    // The next level's panel starts under the banner that is up already, not behind it.
    Open(1);
    // Only the two frames of Open have run since the load, so a panel that began at the top and
    // slid down later would be caught here.
    const float bannerBottom = banner->GetComponent<RectTransform>()->CanvasRect().y;
    EXPECT_NEAR(At("InfoPanel").GetComponent<RectTransform>()->AnchorMax().y * Canvas::ScreenRect().height,
                bannerBottom, 0.5f)
        << "on the next level's first frames";
}

// The banner is a card of its own over the game: the info panel slides in under it, not over it.
TEST_F(GameScreenTest, TheBannerStaysOnTopWhileTheInfoPanelSlidesIn) {
    Open(0);
    test::SettleLocalServices(*engine, [this] { ui.Frames(1); });
    const GameObject* banner = engine->PersistentScene().Root().Find("HouseBanner/Banner");
    ASSERT_NE(banner, nullptr) << "the banner was shown";
    // Right of the banner's texts, halfway up: only the card itself is there.
    const Rect card = banner->GetComponent<RectTransform>()->CanvasRect();
    // A point 6 canvas units inside the card's right edge, converted to a screen pixel because the
    // draw list is probed in pixels.
    const Vec2 probe = test::ScreenPixel({card.Max().x - 6.0f, card.Center().y});
    // Plays the slide again on purpose, so that the bar crosses the banner's height during the
    // frames sampled below.
    At("InfoPanel").GetComponent<Animator>()->Play(UIInfoPanel::kSlideIn);
    // Guards against an empty proof: if the bar never reached the banner's height, the colour
    // checks would pass whatever the drawing order.
    bool barPassed = false;
    for (int frame = 0; frame < 40; ++frame) {
        ui.Frames(1);
        DrawList list;
        CollectDrawList(*engine, list);
        const Rect bar = At("InfoPanel/Bar").GetComponent<RectTransform>()->CanvasRect();
        // True once the bar spans the card's middle: with the middle at 900, a bar from 880 to 960
        // counts and one from 700 to 780 does not. It then stays true for the remaining frames.
        barPassed = barPassed || (bar.y < card.Center().y && bar.Max().y > card.Center().y);
        // Checked on each frame, since a wrong order would show only in the few frames where the
        // two overlap.
        EXPECT_EQ(test::ShownAt(list, probe), menu::kCard) << "frame " << frame;
    }
    EXPECT_TRUE(barPassed) << "the bar slid past the banner";
}

// The flight reads the actions through the player's bindings, not fixed keys.
TEST_F(GameScreenTest, TheFlightFollowsTheKeysOfTheControlsFile) {
    test::WriteText(dir.Path() / Controls::kFileName,
                    R"({"keyboard": {"main_engine": ["W"], "pause": ["P"], "restart": ["F5"]}})");
    // The engine was already built when the file was written, so the bindings are loaded
    // explicitly, before the level opens.
    engine->System<Controls>().Load();
    Open(0);
    // Holding a key and measuring the fuel burnt tests the whole way from key to engine: none for
    // a key no longer bound, some for the new one.
    EXPECT_EQ(test::FuelBurntHolding(ui, "Up"), 0) << "Up is no longer the main engine";
    EXPECT_GT(test::FuelBurntHolding(ui, "W"), 0);

    ui.Tap(Key::Back);
    EXPECT_FALSE(UIGameController::Instance->PauseState()) << "Escape no longer pauses";
    ui.Tap("P");
    EXPECT_TRUE(UIGameController::Instance->PauseState());
    ui.Tap("P");
    EXPECT_FALSE(UIGameController::Instance->PauseState());
    const UIGameController* before = UIGameController::Instance.Get();
    ui.Tap("F5");
    engine.Seconds(3.0);
    EXPECT_NE(UIGameController::Instance.Get(), before) << "F5 restarted the level";
}

// Whatever panel comes, Enter presses its main control; the flight itself has no focus, so the
// keys that steer press nothing.
TEST_F(GameScreenTest, EachPanelGivesTheFocusToItsMainControl) {
    Open(0);
    ui.Frames(30);
    EXPECT_EQ(Focused(), "");
    ui.Tap(Key::Back);
    ui.Frames(40);
    EXPECT_EQ(Focused(), "PausePanel/Resume");
    std::vector<std::string> order;
    // The whole list is compared, in order, so adding, removing or moving a control in the pause
    // panel means changing the expected paths here as well.
    for (const Selectable* control : engine->System<InterfaceEvents>().FocusOrder()) order.push_back(PathOf(control));
    EXPECT_EQ(order, (std::vector<std::string>{"PausePanel/Resume", "PausePanel/Restart", "PausePanel/ShowMe",
                                               "PausePanel/Menu", "PausePanel/SkipLevel"}));
    ui.Tap(Key::Submit);
    ui.Frames(40);
    EXPECT_FALSE(UIGameController::Instance->PauseState()) << "Enter resumed";
    EXPECT_EQ(Focused(), "");
    Rocket::Instance->LandingFailed();
    ui.Frames(60);
    EXPECT_EQ(Focused(), "LosePanel/Restart");

    // A new level gets rid of the lose panel, which holds the focus at this point, before the win
    // panel is shown.
    Open(1);
    UIWinPanelController::Instance->EnableWinpanel(500.0f, true);
    ui.Frames(60);
    EXPECT_EQ(Focused(), "WinPanel/NextLevel");
    ui.Tap(Key::Submit);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_level), 2) << "Enter went on to the next level";
}

// The movement buttons are for touch: a key or a pad hides them, a finger brings them back, and
// the mouse changes nothing. A finger holding one when it goes lets go of it.
TEST_F(GameScreenTest, TheMovementButtonsShowOnlyWhileThePlayerPlaysByTouch) {
    Open(0);
    const auto shown = [this] { return At("UpButton").ActiveSelf() && At("LeftButton").ActiveSelf(); };
    ASSERT_TRUE(shown()) << "a screen of touch from the start";
    // The finger stays down across the key press that follows, so the button vanishes while it is
    // held. Without the release on hiding, the main engine would stay on.
    ui.PointerDown(1, test::CentreOf(At("UpButton")));
    ASSERT_TRUE(Rocket::Instance->UserInput.up);
    ui.Tap("D");
    EXPECT_FALSE(shown()) << "a key hides them";
    EXPECT_FALSE(Rocket::Instance->UserInput.up) << "and the held one lets go";
    // Ends the first touch, so that the later click with pointer 1 is a fresh press.
    ui.PointerUp(1);
    // The same spot is clicked twice, first with the mouse and then with pointer 1, so the kind of
    // pointer is all that differs between the two results.
    ui.Click({960.0f, 700.0f});
    EXPECT_FALSE(shown()) << "the mouse is no touch";
    ui.Click({960.0f, 700.0f}, 1);
    ui.Frames(1);
    EXPECT_TRUE(shown()) << "a finger shows them";
    ui.Pad("a", 1.0f);
    ui.Frames(2);
    EXPECT_FALSE(shown()) << "a pad hides them";
    ui.Pad("a", 0.0f);
}

TEST_F(GameScreenTest, LosingTheFocusInFlightOpensThePausePanelOnce) {
    Open(0);
    ui.LoseFocus();
    EXPECT_TRUE(UIGameController::Instance->PauseState());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(AnimatorOf("PausePanel").CurrentStateName(), UIGameController::kSlideIn);
    // Lets the slide reach its end. If the second loss of focus played it again, the normalized
    // time would fall below 1; if it toggled the pause, the level would resume.
    ui.Frames(60);
    ui.LoseFocus();
    EXPECT_TRUE(UIGameController::Instance->PauseState()) << "a second loss keeps it paused";
    EXPECT_EQ(AnimatorOf("PausePanel").NormalizedTime(), 1.0f) << "and does not play the slide again";
}

// The tutorial as the first visit has it: "Tutorial" is 1 when the scene is made.
class TutorialTest : public GameScreenTest {
protected:
    void OpenTutorialScene() {
        OpenTutorial(*engine);
        ui.Frames(1);
    }
    // The component exists only in a scene opened for the tutorial; in an ordinary level the
    // object is there without it, so do not call this after Open.
    UITutorial& Tutorial() { return *At("Tutorial").GetComponent<UITutorial>(); }
    // An index past the last panel throws from at(), and so does a negative one, because the cast
    // turns it into a huge value.
    GameObject& Panel(int index) { return *Tutorial().data.tutorialPanels.at(static_cast<std::size_t>(index)); }
    GameObject& NextButton(int index) { return *Panel(index).Find(UITutorial::kNextButton); }
};

TEST_F(TutorialTest, ThePanelsComeOneAfterAnotherWithTheirNextButtonAfterFourSeconds) {
    OpenTutorialScene();
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_tutorial), 0) << "cleared on the first frame";
    // The fallback of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(test::SavedPrefs(dir.Path()).GetInt("Tutorial", -1), 0) << "and saved";
    EXPECT_TRUE(UIGameController::Instance->IsTutorial());
    EXPECT_FALSE(At("UpButton").ActiveSelf()) << "no movement buttons in the tutorial";
    EXPECT_FALSE(Rocket::Instance) << "no level is set up";

    // The lines below use panels 0 and 1, so the test stops here if there are fewer than two.
    ASSERT_GE(Tutorial().data.tutorialPanels.size(), 2u);
    EXPECT_TRUE(Panel(0).ActiveSelf());
    EXPECT_FALSE(Panel(1).ActiveSelf());
    EXPECT_EQ(Panel(0).GetComponent<Animator>()->CurrentStateName(), UITutorial::kSlideIn);
    // The two waits bracket the delay: at 3.9 s the button must still be hidden, and 0.1 s more
    // brings the total to 4 s, when it must show.
    engine.Seconds(3.9);
    EXPECT_FALSE(NextButton(0).ActiveSelf());
    engine.Seconds(0.1);
    EXPECT_TRUE(NextButton(0).ActiveSelf());
    ui.Frames(2);
    EXPECT_EQ(Focused(), "Tutorial/Panel1/NextButton") << "the next button takes the focus once it shows";

    // One click does the whole handover: the index moves to 1, the old button hides, the old panel
    // slides out, and the new panel appears with its own button hidden until its delay has passed.
    ui.Click(NextButton(0));
    EXPECT_EQ(Tutorial().CurrentPanelIndex(), 1);
    EXPECT_FALSE(NextButton(0).ActiveSelf());
    EXPECT_EQ(Panel(0).GetComponent<Animator>()->CurrentStateName(), UITutorial::kSlideOut);
    EXPECT_TRUE(Panel(1).ActiveSelf());
    EXPECT_FALSE(NextButton(1).ActiveSelf());
}

TEST_F(TutorialTest, WithTheKeyClearedNothingOfTheTutorialRuns) {
    Open(0);
    EXPECT_FALSE(At("Tutorial").GetComponent<UITutorial>());
    // The panels are part of the scene in an ordinary level too, so each one must be inactive, or
    // it would cover the game.
    for (const auto& panel : At("Tutorial").Children()) EXPECT_FALSE(panel->ActiveSelf()) << panel->name;
    EXPECT_TRUE(At("UpButton").ActiveSelf());
}

}  // namespace
}  // namespace rb
