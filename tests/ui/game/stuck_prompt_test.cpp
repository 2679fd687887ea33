/*
 * Flies short levels built from JSON and checks when the restart card appears, what it says and
 * what its button and key do. The fixture opens a level, runs frames through the UI driver and
 * reads the card below the UIGameController object. Waits are counted in frames at 60 a second and
 * sit on either side of the three-second rest time, so a change to that time means new counts
 * here. Rocket, controller and sound are reached through their Instance, which must be read again
 * after a restart has loaded a new scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/flight_run.hpp"
#include "flight/rocket.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/controls.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/ui/text_label.hpp"
#include "presentation/sound_controller.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/ui_driver.hpp"
#include "ui/game/ui_game_controller.hpp"
#include "ui/game/ui_stuck_prompt.hpp"

namespace rb {
namespace {

// Moon ground at y 2 with the pad at x 25, and the rocket as given.
std::string Level(const std::string& rocket) {
    // The rocket text is pasted in unquoted, so it must be a whole JSON object, such as
    // {"position": [0, 6]}.
    return R"({"rocket": )" + rocket + R"(, "objects": [
        {"name": "Ground", "shapes": [{"type": "chain", "points": [[-50, 2], [50, 2]]}]},
        {"name": "Platform", "tag": "Platform", "position": [25, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]}]})";
}

// Upright on the ground, off the platform.
const std::string kOnTheGround = Level(R"({"position": [0, 3.55]})");

class StuckPromptTest : public ::testing::Test {
protected:
    void Open(const std::string& level) {
        // The level text has to be in place before OpenLevel runs. The two frames at the end
        // already count towards the rest time.
        test::UseLevel(*engine, Stage::moon, 0, level);
        OpenLevel(*engine, Stage::moon, 0);
        ui.Frames(2);
    }
    GameObject& At(const std::string& path) {
        GameObject* found = UIGameController::Instance->Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    bool Shown() { return At("StuckPrompt/Card").ActiveSelf(); }
    std::string Text() { return At("StuckPrompt/Card/Text").GetComponent<TextLabel>()->Text(); }

    // Members are built in this order and destroyed in reverse: the engine needs the folder's path
    // and the driver needs the engine.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    test::UiDriver ui{engine};
};

TEST_F(StuckPromptTest, ComesAfterThreeSecondsAtRestOffThePadAndGoesWhenTheRocketFlies) {
    Open(kOnTheGround);
    ui.Frames(150);
    EXPECT_FALSE(Shown()) << "at rest for about 2.5 s";
    // With the two frames from Open, 152 frames were about 2.53 s; 45 more make 197, about 3.28 s.
    ui.Frames(45);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text(), "Stuck? Press R to restart");
    EXPECT_FALSE(Rocket::Instance->DisableMovement()) << "the level goes on";

    ui.KeyDown(Key::Up);
    ui.Frames(1);
    EXPECT_FALSE(Shown()) << "flying again";
    ui.Frames(60);
    ui.KeyUp(Key::Up);
    ui.Frames(60);
    EXPECT_FALSE(Shown()) << "falling back";
}

TEST_F(StuckPromptTest, GoesWhenTheFlightEndsWhileItShows) {
    Open(kOnTheGround);
    ui.Frames(200);
    ASSERT_TRUE(Shown());
    // Called directly, with the rocket still at rest, so nothing but the end of the flight can
    // take the card away.
    Rocket::Instance->LandingFailed();
    ui.Frames(1);
    EXPECT_FALSE(Shown()) << "the lose panel says what to do now";
}

TEST_F(StuckPromptTest, NeverShowsWhileHovering) {
    // A pulsed hover a little above the ground: slow, but the engine keeps firing.
    Open(Level(R"({"position": [0, 6]})"));
    for (int frame = 0; frame < 300; ++frame) {
        // Burning just in the frames where the rocket sinks keeps its speed near zero for 300
        // frames, or 5 s, well past the rest time.
        const bool burn = Rocket::Instance->Object().GetComponent<Rigidbody2D>()->Velocity().y < 0.0f;
        if (burn) ui.KeyDown(Key::Up);
        ui.Frames(1);
        ui.KeyUp(Key::Up);
        EXPECT_FALSE(Shown()) << frame;
    }
}

TEST_F(StuckPromptTest, NeverShowsWhileStandingOnThePad) {
    // The pad's top is at 2.3 + 0.3 = 2.6, and 4.15 is 1.55 above it, the same height as 3.55 over
    // the ground at 2.
    Open(R"({"rocket": {"position": [0, 4.15]}, "objects": [
        {"name": "Platform", "tag": "Platform", "position": [0, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]}]})");
    // 237 frames with those from Open, about 3.95 s: longer than the rest time, yet before the
    // landing counts as won.
    for (int frame = 0; frame < 235; ++frame) {
        ui.Frames(1);
        EXPECT_FALSE(Shown()) << frame;
    }
    EXPECT_FALSE(Rocket::Instance->DisableMovement()) << "not won yet";
}

TEST_F(StuckPromptTest, AnEmptyTankAtRestShowsItSoonAndItNamesTheBoundKey) {
    engine->System<Controls>().Bind(InputDevice::keyboard, Action::Restart, 0, "T");
    Open(Level(R"({"position": [0, 3.55], "fuel": 1})"));
    ui.Tap(Key::Up);
    ASSERT_EQ(Rocket::Instance->Fuel(), 0);
    // 45 frames are 0.75 s, so an empty tank must not wait the full three seconds.
    ui.Frames(45);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text(), "Stuck? Press T to restart");
    EXPECT_EQ(StuckPromptText(""), "Stuck?") << "no key bound: the button only";
}

TEST_F(StuckPromptTest, ItsButtonAndTheRestartKeyStartTheLevelAgain) {
    Open(kOnTheGround);
    ui.Frames(200);
    // Kept for comparison and not dereferenced, since the restart replaces the scene it belongs
    // to.
    const UIGameController* first = UIGameController::Instance.Get();
    ui.Click(At("StuckPrompt/Card/Restart"));
    engine.Seconds(3.0);
    ASSERT_NE(UIGameController::Instance.Get(), first) << "a new game scene";
    EXPECT_FALSE(Shown());

    // After a crash the music sags; R starts the level again at full pitch.
    Rocket::Instance->LandingFailed();
    engine.Seconds(1.0);
    ASSERT_LT(SoundController::Instance->Source()->Pitch(), 1.0f);
    const UIGameController* crashed = UIGameController::Instance.Get();
    ui.Tap("R");
    // Read before more time is run, so the pitch must come back with the key press and not with
    // the new scene.
    EXPECT_EQ(SoundController::Instance->Source()->Pitch(), 1.0f);
    engine.Seconds(3.0);
    EXPECT_NE(UIGameController::Instance.Get(), crashed);
    // Less than the three seconds just run, so the clock started again with a newly loaded level.
    EXPECT_LT(Time::TimeSinceLevelLoad(), 3.0f);
    EXPECT_TRUE(Rocket::Instance->IsLive());
}

}  // namespace
}  // namespace rb
