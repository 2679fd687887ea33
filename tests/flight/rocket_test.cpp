/*
 * Runs the rocket in a test engine and checks its thrust, fuel, messages, points, landing and loss
 * outside the view. Start opens a weightless level and must come before the other RocketTest
 * helpers, which reach the rocket through Rocket::Instance. The tests then set keys, fuel,
 * position or contacts directly, let frames pass and read the effects. Tests that vary preferences
 * or the scene build a new engine for each case instead. Times are counted at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/content.hpp"
#include "content/flight_templates.hpp"
#include "flight/explosion.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/headless_audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/ui/text_label.hpp"
#include "presentation/camera_controller.hpp"
#include "presentation/game_sounds.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/game/animated_text.hpp"

namespace rb {
namespace {

// The shipped rocket alone in weightless space, after its first frame.
class RocketTest : public ::testing::Test {
protected:
    void Start(Stage stage = Stage::moon, int fuel = 1000, int rotation = 0) {
        test::OpenWeightless(engine, stage,
                             R"({"rocket": {"position": [0, 20], "fuel": )" + std::to_string(fuel) +
                                 R"(, "rotation": )" + std::to_string(rotation) + "}}");
        // A failed ASSERT leaves only this helper; the calling test goes on, and Flight() would
        // then dereference null.
        ASSERT_TRUE(Rocket::Instance);
    }
    Rocket& Flight() { return *Rocket::Instance; }
    // Total momentum of the rocket's bodies: only thrust changes it without gravity.
    Vec2 Momentum() {
        // Forces between the bodies cancel in the sum, so a push on the engine part shows in full
        // however it spreads through the rocket.
        Vec2 sum;
        for (Rigidbody2D* body : Flight().Object().GetComponentsInChildren<Rigidbody2D>())
            sum += body->Velocity() * body->Mass();
        return sum;
    }
    // The impulse of one frame (one physics step) with the given keys held, in the engine's axes.
    Vec2 Step(bool up, bool left, bool right) {
        const Vec2 before = Momentum();
        // The fields are in the order left, right, up, unlike this function's parameters.
        Flight().UserInput = {left, right, up};
        engine.Frames(1);
        // The keys are let go so that frames the test runs later burn nothing.
        Flight().UserInput = {};
        // A force F changes momentum by F / 60 in one frame, so multiplying by 60 gives a figure
        // to compare with EngineForce().
        const Vec2 impulse = (Momentum() - before) * 60.0f;
        const float turn = Flight().data.refEngine->GetComponent<Rigidbody2D>()->Rotation();
        // Turning the push back by the engine's angle lets a test expect the same numbers at any
        // attitude: a rocket turned 90 degrees pushes sideways in the world, yet up still reads as
        // (0, f.y).
        return impulse.Rotated(-turn);
    }
    int Particles() {
        // Only living particles count, so fading lowers the number while a puff raises it.
        int n = 0;
        for (const ParticleEmitter* e : Flight().Object().GetComponentsInChildren<ParticleEmitter>())
            n += static_cast<int>(e->Particles().size());
        return n;
    }
    // The floating texts on screen.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const AnimatedText* text : engine->ActiveScene().Root().GetComponentsInChildren<AnimatedText>()) {
            texts.push_back(text->Object().GetComponent<TextLabel>()->Text());
        }
        return texts;
    }

    // Declared before engine because members are built in order: the path must exist for the
    // engine's initialiser, and the folder outlives the engine.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(RocketTest, ControlsPushTheEnginePartAndBurnOneUnitEach) {
    Start();
    const Vec2 f = Flight().EngineForce();
    // The effects add up by key: up shakes by 0.02 and each side key by 0.01, so all three give
    // 0.04 and burn 3 units. Left and right together cancel as a push but not as fuel or shake.
    const struct {
        bool up, left, right;
        Vec2 force;
        int fuel;
        float shake;
    } cases[] = {
        {true, false, false, {0.0f, f.y}, 1, 0.02f},
        {false, false, true, {-f.x, 0.0f}, 1, 0.01f},  // against the engine's right axis
        {false, true, false, {f.x, 0.0f}, 1, 0.01f},
        {false, true, true, {0.0f, 0.0f}, 2, 0.02f},  // no net push, still two units and the shake
        {true, true, true, {0.0f, f.y}, 3, 0.04f},
        {false, false, false, {0.0f, 0.0f}, 0, 0.0f},  // nothing held: no puff, no shake
    };
    const auto exhausts = static_cast<int>(Flight().Object().GetComponentsInChildren<ParticleEmitter>().size());
    // Without exhausts the particle check below would compare 0 with 0 and prove nothing.
    ASSERT_GT(exhausts, 0);
    for (const auto& c : cases) {
        // One rocket flies through all the cases, so fuel and particles are compared with their
        // values just before the step.
        const int fuel = Flight().Fuel();
        const int particles = Particles();
        const Vec2 impulse = Step(c.up, c.left, c.right);
        // The bodies' damping takes a little of the push.
        EXPECT_NEAR(impulse.x, c.force.x, 0.03f);
        EXPECT_NEAR(impulse.y, c.force.y, 0.03f);
        EXPECT_EQ(fuel - Flight().Fuel(), c.fuel);
        // Read before another frame runs, since this shake lasts only one.
        EXPECT_NEAR(CameraController::Instance->Power(), c.shake, 1e-6f);
        // One puff from each exhaust for a step that fires; none of the table's puffs is old enough
        // (a quarter of a second) to have faded yet.
        EXPECT_EQ(Particles() - particles, c.fuel > 0 ? exhausts : 0);
        engine.Frames(1);  // the one-frame shake ends
    }
}

// Turned, the rocket still pushes along its own axes: up is out of the engine's bottom, not the
// world's up.
TEST_F(RocketTest, TheEnginesPushAlongTheRocketsAxesWhenItIsTurned) {
    Start(Stage::moon, 1000, 90);
    const Vec2 f = Flight().EngineForce();
    const float turn = Flight().data.refEngine->GetComponent<Rigidbody2D>()->Rotation();
    // Step undoes whatever turn it finds, so if the start rotation were ignored the checks below
    // would pass on an upright rocket.
    ASSERT_NEAR(turn, 90.0f, 0.5f);
    const Vec2 main = Step(true, false, false);
    EXPECT_NEAR(main.x, 0.0f, 0.05f);
    EXPECT_NEAR(main.y, f.y, 0.05f);
    const Vec2 side = Step(false, true, false);
    EXPECT_NEAR(side.x, f.x, 0.05f);
    EXPECT_NEAR(side.y, 0.0f, 0.05f);
}

TEST_F(RocketTest, AnEmptyTankFiresNothingAndTheLastUnitsFireEverything) {
    // Three keys ask for 3 units and the tank holds 2: the step is still fired in full, and the
    // fuel stops at 0 instead of -1.
    Start(Stage::moon, 2);
    const Vec2 impulse = Step(true, true, true);
    EXPECT_NEAR(impulse.y, Flight().EngineForce().y, 0.03f) << "two units left: all three still fire";
    EXPECT_EQ(Flight().Fuel(), 0);
    engine.Frames(60);  // the exhaust fades
    const int particles = Particles();
    const Vec2 none = Step(true, true, true);
    EXPECT_NEAR(none.Length(), 0.0f, 0.01f);
    EXPECT_EQ(Flight().Fuel(), 0);
    EXPECT_EQ(CameraController::Instance->Power(), 0.0f);
    // Old particles may still fade during the step, so the count may fall, but it must not rise.
    EXPECT_LE(Particles(), particles);
}

// A stage preference outside the stages (a damaged preferences file) flies with the engines
// unscaled, and says so.
TEST(RocketStages, EnginesAreScaledByStage) {
    // The factors apply to a base force of {2, 10}: stage 3 gives 10 * 3.0 = 30 for the main
    // engine and 2 * 1.5 = 3 for the side ones.
    const struct {
        int stage;
        float main, side;
    } cases[] = {{0, 1.0f, 1.0f}, {1, 2.0f, 1.0f}, {2, 0.5f, 1.0f}, {3, 3.0f, 1.5f}, {4, 1.0f, 1.0f}, {-1, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        test::TempDir dir;
        test::TestEngine engine(dir.Path());
        RegisterContent(*engine);
        // Set before the scene loads, so the rocket finds the stage when it starts.
        PlayerPrefs::SetInt(Constants::PlayerPref_stage, c.stage);
        engine->RegisterScene("Stage", [](Scene& scene) {
            GameObject& rocket = Instantiate(*Resources::Template(kRocketTemplatePath), &scene.Root());
            // Round numbers replace the template's force while the scene is built, before the
            // first frame.
            rocket.GetComponent<Rocket>()->data.engineForce = {2.0f, 10.0f};
        });
        // Listening starts before the load, so a warning given while loading is caught too.
        LogCapture log;
        engine->LoadScene("Stage");
        engine.Frames(1);
        EXPECT_FLOAT_EQ(Rocket::Instance->EngineForce().y, 10.0f * c.main) << c.stage;
        EXPECT_FLOAT_EQ(Rocket::Instance->EngineForce().x, 2.0f * c.side) << c.stage;
        const bool outside = c.stage < 0 || c.stage > 3;
        // Comparing with outside checks both ways: the warning must come for 4 and -1 and must
        // stay away for 0..3.
        EXPECT_EQ(log.Contains(LogLevel::Warning, "the preference \"Stage\" holds " + std::to_string(c.stage) +
                                                      ", outside 0..3; engines unscaled"),
                  outside)
            << c.stage;
    }
}

TEST_F(RocketTest, OneFrameOutsideTheViewIsForgivenTwoInARowAreNot) {
    Start();
    GameObject& hull = Flight().Object();
    hull.SetPosition(Vec2{200.0f, 20.0f});
    engine.Frames(1);
    hull.SetPosition(Vec2{0.0f, 20.0f});
    // Two frames inside give a late reaction to the single frame outside time to show.
    engine.Frames(2);
    EXPECT_FALSE(Flight().DisableMovement());
    hull.SetPosition(Vec2{0.0f, 200.0f});
    engine.Frames(2);
    EXPECT_TRUE(Flight().DisableMovement());
    // Losing the rocket also switches its object off.
    EXPECT_FALSE(hull.ActiveSelf());
}

TEST_F(RocketTest, SingleFramesOutsideTheViewAreForgivenEachTime) {
    Start();
    GameObject& hull = Flight().Object();
    // Three frames outside in total but never two in a row; a count that was not reset on the way
    // back would end the flight.
    for (int i = 0; i < 3; ++i) {
        hull.SetPosition(Vec2{200.0f, 20.0f});
        engine.Frames(1);
        hull.SetPosition(Vec2{0.0f, 20.0f});
        engine.Frames(1);
    }
    EXPECT_FALSE(Flight().DisableMovement()) << "a frame back inside forgives the next frame outside";
}

// The view ends 0.1 of its size beyond each edge: a little past any edge is still in, a little
// more is out, on all four sides.
TEST_F(RocketTest, TheViewEndsATenthBeyondEachOfItsFourEdges) {
    // Viewport coordinates run from 0 to 1 across the view, so the limits are -0.1 and 1.1, and
    // each is tried 0.05 to either side.
    const struct {
        Vec2 viewport;
        bool lost;
    } cases[] = {
        {{-0.05f, 0.5f}, false}, {{-0.15f, 0.5f}, true}, {{1.05f, 0.5f}, false}, {{1.15f, 0.5f}, true},
        {{0.5f, -0.05f}, false}, {{0.5f, -0.15f}, true}, {{0.5f, 1.05f}, false}, {{0.5f, 1.15f}, true},
    };
    for (const auto& c : cases) {
        // A fresh level for each case, because a lost rocket stays lost and the camera controller
        // is destroyed below.
        Start();
        // A still camera, so the viewport point stays where it was put.
        Destroy(*CameraController::Instance);
        engine.Frames(1);
        const Camera& camera = *Camera::Main();
        Flight().Object().SetPosition(camera.ViewportToWorld(c.viewport));
        // Two frames, as a single one outside is forgiven.
        engine.Frames(2);
        EXPECT_EQ(Flight().DisableMovement(), c.lost) << c.viewport.x << ", " << c.viewport.y;
    }
}

TEST_F(RocketTest, FuelMessagesComeOnceEachBelowTheirMarks) {
    Start();
    // Fuel is set directly on a tank of 1000, so the marks lie at 500, 250 and 100 units.
    Flight().data.fuel = 500;
    engine.Seconds(1.0);
    EXPECT_TRUE(Texts().empty()) << "exactly 50 % is not below 50 %";
    Flight().data.fuel = 499;
    engine.Seconds(1.0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"fuel 50%"});
    Flight().data.fuel = 50;
    engine.Seconds(1.0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"fuel 50%", "fuel 25%", "fuel 10%"})) << "both marks in one call";
    // The fuel is still below all three marks here, so an empty screen means the texts ended and
    // none was started again.
    engine.Seconds(3.0);
    EXPECT_TRUE(Texts().empty()) << "each message is shown once";
}

TEST_F(RocketTest, FuelMessagesWaitBelowExactlyAQuarterAndATenth) {
    Start();
    // Exactly a quarter is below the half mark only.
    Flight().data.fuel = 250;
    engine.Seconds(1.0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"fuel 50%"});
    // Exactly a tenth is below the quarter mark but not below its own.
    Flight().data.fuel = 100;
    engine.Seconds(1.0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"fuel 50%", "fuel 25%"}));
}

TEST(RocketPoints, PointsComeFromTheTimeAndTheFuelLeft) {
    // Time gives 700 points less 14 a second, and fuel gives 300 times the share left. 1200 frames
    // are 20 s, so 700 - 280 = 420, and 800 of 1000 units add 240. At 60 s the time part would be
    // -140 and is held at 0.
    const struct {
        int frames;  // since the level was loaded, including the frame that loaded it
        int fuel;    // of 1000
        float points;
    } cases[] = {{600, 1000, 560.0f + 300.0f},
                 {1200, 800, 420.0f + 240.0f},
                 {3600, 0, 0.0f},
                 {3600, 500, 0.0f + 150.0f}};  // after 50 s the time gives nothing, never less
    for (const auto& c : cases) {
        test::TempDir dir;
        test::TestEngine engine(dir.Path());
        test::UseLevel(*engine, Stage::moon, 0, R"({"rocket": {"position": [0, 20]}})");
        PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, 0);
        engine->LoadScene(Constants::Scene_Game);
        engine.Frames(1);
        // Without gravity the rocket does not go on gaining falling speed during the wait, up to
        // 3599 more frames.
        Physics2D::SetGravity({});
        // One frame has already run, and the table counts it.
        engine.Frames(c.frames - 1);
        Rocket& rocket = *Rocket::Instance;
        // Set just before the landing, so that only the amount left at that moment matters.
        rocket.data.fuel = c.fuel;
        rocket.LandedSuccessfully();
        EXPECT_NEAR(rocket.Points(), c.points, 0.01f) << c.frames / 60 << " s";
    }
}

TEST_F(RocketTest, EachFootLandsAndShakesOnItsOwnAndAnyLiftOffEndsTheStay) {
    Start();
    GameObject& platform = engine->ActiveScene().CreateObject("Pad");
    platform.tag = "Platform";
    GameObject& ground = engine->ActiveScene().CreateObject("Rock face");
    GameObject& left = *Flight().Object().Find("FootLeft");
    GameObject& right = *Flight().Object().Find("FootRight");
    // Contacts are sent by hand, so a foot can touch or leave without the rocket moving; the 4.0
    // is the touchdown speed.
    const auto touch = [](GameObject& foot, GameObject& other, bool begin) {
        Engine::SendContact(foot, Contact{&other, {0.0f, 4.0f}, {}, {}}, begin);
    };
    // No frame runs until the five-second wait, so shakes pile up in Power(): 4 * 0.05 = 0.2 for
    // the left foot, then 0.4 with the right.
    CameraController& camera = *CameraController::Instance;
    touch(left, ground, true);
    EXPECT_EQ(Flight().LandedOnPlatform(), nullptr) << "only a platform counts";
    touch(left, platform, true);
    EXPECT_EQ(Flight().LandedOnPlatform(), &left);
    EXPECT_NEAR(camera.Power(), 4.0f * 0.05f, 1e-6f) << "the shake grows with the touchdown speed";
    touch(left, platform, true);
    EXPECT_NEAR(camera.Power(), 0.2f, 1e-6f) << "no second shake while still down";
    touch(right, platform, true);
    // The foot that touched last is the one reported.
    EXPECT_EQ(Flight().LandedOnPlatform(), &right);
    EXPECT_NEAR(camera.Power(), 0.4f, 1e-6f);
    touch(left, platform, false);
    EXPECT_EQ(Flight().LandedOnPlatform(), nullptr) << "one foot off ends the stay, the other foot still stands";
    // Longer than the roughly four seconds a stay needs, so a count still running for the right
    // foot would have won by now.
    engine.Seconds(5.0);
    EXPECT_FALSE(Flight().DisableMovement()) << "no stay counts until a foot touches down again";
    touch(left, platform, true);
    EXPECT_NEAR(camera.Power(), 0.2f, 1e-6f) << "the earlier shakes are over; a new touchdown shakes again";
    engine.Seconds(4.1);
    EXPECT_TRUE(Flight().DisableMovement());
}

TEST_F(RocketTest, TheStayCountsDownEverySecondAndALiftOffStartsItAgain) {
    Start();
    GameObject& platform = engine->ActiveScene().CreateObject("Pad");
    platform.tag = "Platform";
    GameObject& foot = *Flight().Object().Find("FootLeft");
    std::vector<std::string> shown;
    const auto stand = [&](double seconds) {
        // Rounding keeps the frame count right when a product such as 3.9 * 60 falls just under
        // 234, where a plain cast would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i) {
            engine.Frames(1);
            for (AnimatedText* text : engine->ActiveScene().Root().GetComponentsInChildren<AnimatedText>()) {
                // A text lives for many frames, so it is renamed once recorded and skipped from
                // then on.
                if (text->Object().name == "seen") continue;
                shown.push_back(text->Object().GetComponent<TextLabel>()->Text());
                text->Object().name = "seen";
            }
        }
    };
    Engine::SendContact(foot, Contact{&platform, {}, {}, {}}, true);
    stand(3.9);
    // The lift-off comes after 3, 2 and 1 but just before the win, the latest moment at which the
    // stay can be lost.
    Engine::SendContact(foot, Contact{&platform, {}, {}, {}}, false);
    stand(0.5);
    Engine::SendContact(foot, Contact{&platform, {}, {}, {}}, true);
    stand(4.2);
    // The second stay counts from 3 again, and the half second in the air adds no text.
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "3", "2", "1", "Good Job"}));
    EXPECT_TRUE(Flight().DisableMovement());
    // Each number ticks, and the win rings once.
    const auto& audio = dynamic_cast<const HeadlessAudio&>(Audio::Device());
    EXPECT_EQ(audio.Starts(GameSounds::kTick), 6);
    EXPECT_EQ(audio.Starts(GameSounds::kWin), 1);
}

TEST_F(RocketTest, ALevelIsDecidedOnceWithOneExplosion) {
    Start();
    // The first call decides the level; the repeated failure and the late success must both do
    // nothing.
    Flight().LandingFailed();
    Flight().LandingFailed();
    Flight().LandedSuccessfully();
    engine.Frames(1);
    EXPECT_EQ(engine->ActiveScene().Root().GetComponentsInChildren<Explosion>().size(), 1u);
    // No points and no win sound show that the late success was ignored.
    EXPECT_EQ(Flight().Points(), 0.0f);
    const auto& audio = dynamic_cast<const HeadlessAudio&>(Audio::Device());
    EXPECT_EQ(audio.Starts(GameSounds::kExplosion), 1);
    EXPECT_EQ(audio.Starts(GameSounds::kWin), 0);
    const Vec3 at = engine->ActiveScene().Root().GetComponentInChildren<Explosion>()->Object().Position();
    EXPECT_FLOAT_EQ(at.y, Flight().Object().Position().y + 2.0f) << "two units above the rocket";
}

}  // namespace
}  // namespace rb
