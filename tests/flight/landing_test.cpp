/*
 * Flies whole levels on a scripted set of keys and checks how they end: lost, won after a stay on
 * the platform, or undecided when the time runs out. Most tests build the level as JSON text, run
 * it in an engine and temporary directory of their own and read the FlightResult. The tests of
 * saving, the box and the upright rule keep the engine in hand instead, so they can look into the
 * scene or the save file afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "flight/box.hpp"
#include "flight/platform_lin_movement.hpp"
#include "flight/platform_rot_movement.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/services/local_games_service.hpp"
#include "platform/services/online_services.hpp"
#include "platform/ui/text_label.hpp"
#include "progress/file_manager.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/support/saved_progress.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// A moon level: flat ground at y 2 and a platform whose top is at y 2.6, plus `more` objects.
std::string Level(const std::string& rocket, const std::string& more = "") {
    // Both arguments are pasted into the JSON as they are: the rocket as a whole object, and the
    // extra objects right after the platform, so they must begin with a comma.
    return R"({"rocket": )" + rocket + R"(, "objects": [
        {"name": "Ground", "shapes": [{"type": "chain", "points": [[-50, 2], [50, 2]]}]},
        {"name": "Platform", "tag": "Platform", "position": [0, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]})" +
           more + "]}";
}

// Each call has its own directory and engine, so no progress or physics state passes from one
// flight to the next. A flight that has not ended after the given seconds comes back as
// "undecided".
FlightResult Flight(const std::string& level, const std::string& script = "", double seconds = 30.0) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    test::UseLevel(*engine, Stage::moon, 0, level);
    return test::FlyScript(*engine, Stage::moon, 0, script, seconds);
}

TEST(Landing, CrashesEndTheLevelAsLost) {
    const struct {
        const char* what;
        std::string level;
    } cases[] = {
        {"the hull falls onto the platform", Level(R"({"position": [0, 5], "rotation": 180})")},
        {"it flies out of the view", Level(R"({"position": [0, 20], "startSpeed": [30, 0]})")},
        {"it falls into a black hole",
         Level(R"({"position": [-10, 8]})",
               R"(, {"name": "BlackHole", "position": [-10, 3], "shapes": [{"type": "circle", "radius": 1.5}],
                   "components": {"BlackHoleCollision": {}}})")},
        {"it falls onto a deadly wall",
         Level(R"({"position": [-10, 8]})",
               R"(, {"name": "Wall", "position": [-10, 3], "shapes": [{"type": "box", "size": [4, 1]}],
                   "components": {"WallCollision": {}}})")},
    };
    for (const auto& c : cases) {
        // Five seconds are enough for the falls: the longest, onto the wall, is 8 - 1.55 - 3.5 =
        // 2.95 units from the feet, about 1.7 s at the moon's gravity of 2.
        const FlightResult result = Flight(c.level, "", 5.0);
        EXPECT_EQ(result.outcome, "lost") << c.what;
        EXPECT_EQ(result.points, 0.0f) << c.what;
    }
}

TEST(Landing, FeetOnThePlatformForMoreThanFourSecondsWin) {
    // Standing from the first step: a hard touchdown on the feet never fails.
    const FlightResult standing = Flight(Level(R"({"position": [0, 4.15]})"));
    EXPECT_EQ(standing.outcome, "won");
    EXPECT_GT(standing.seconds, 4.0);
    // Keeps the win close to the four-second mark. At 4.1 s, for example, the points would be
    // (1000 - 82) * 0.7 + 300 = 942.6.
    EXPECT_LT(standing.seconds, 4.2);
    // No fuel used in about 4 s: the time share is 1000 - 20 * t (times 0.7), the fuel share 300.
    EXPECT_NEAR(standing.points, (1000.0f - 20.0f * static_cast<float>(standing.seconds)) * 0.7f + 300.0f, 0.5f);

    // Starting at 6 units a second and falling 4.85 more units under a gravity of 2, the rocket
    // meets the pad at about 7.4 units a second.
    const FlightResult dropped = Flight(Level(R"({"position": [0, 9], "startSpeed": [0, -6]})"));
    EXPECT_EQ(dropped.outcome, "won") << "a hard touchdown on the feet is still a landing";
}

TEST(Landing, LiftingOffAfterThreePointNineSecondsStartsTheStayAgain) {
    const std::string level = Level(R"({"position": [0, 4.15]})");
    const std::string script = "3.9 4.6 U\n";
    // The limit of 6 s falls between the two possible wins: 4 s if the stay ran on, 8.6 s at the
    // earliest if it starts again after the engine stops.
    EXPECT_EQ(Flight(level, script, 6.0).outcome, "undecided") << "without the lift-off it is won at 4 s";
    const FlightResult again = Flight(level, script);
    EXPECT_EQ(again.outcome, "won");
    EXPECT_GT(again.seconds, 4.6 + 4.0);
    // 0.7 s are 42 frames, and the main engine takes one unit of fuel in each.
    EXPECT_EQ(again.fuel, 1000 - 42) << "the main engine burned for 0.7 s";
}

TEST(Landing, TheSameScriptGivesTheSameResultBitForBit) {
    const std::string level = Level(R"({"position": [-8, 10], "startSpeed": [2, 0]})");
    const std::string script = "0 1.2 U\n1.2 1.5 R\n2 2.4 L\n2.4 3.1 UL\n3.5 5 U\n";
    const FlightResult first = Flight(level, script);
    const FlightResult second = Flight(level, script);
    EXPECT_EQ(ResultLine(first), ResultLine(second));
    // Shows that the script reached the rocket. Two flights without input would also be equal and
    // prove nothing about the keys.
    EXPECT_NE(first.fuel, 1000);
}

TEST(Landing, ALoadedBoxTouchingThePlatformWinsAtOnceAndFreezesRocketAndRock) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    // The rock's lowest point is 2.95 - 0.32 = 2.63, just above the pad's top at 2.6, so it waits
    // on the pad straight below the box.
    test::UseLevel(*engine, Stage::moon, 0, Level(R"({"position": [0, 8]})", R"(,
        {"name": "Rock", "tag": "Rock", "position": [0, 2.95], "body": "dynamic",
         "shapes": [{"type": "polygon", "points": [[0.4, 0], [0.2, 0.32], [-0.2, 0.32], [-0.4, 0], [-0.2, -0.32], [0.2, -0.32]]}]},
        {"name": "Box", "attachTo": "Rocket", "position": [0, -2], "body": "dynamic",
         "shapes": [{"type": "box", "size": [0.9, 0.5], "density": 0.1}], "components": {"Box": {}}})"));
    const FlightResult result = test::FlyScript(*engine, Stage::moon, 0, "", 5.0);
    EXPECT_EQ(result.outcome, "won");
    EXPECT_LT(result.seconds, 3.0) << "no four-second stay";
    const Rocket& rocket = *Rocket::Instance;
    const Box& box = *rocket.Object().GetComponentInChildren<Box>();
    ASSERT_TRUE(box.IsCollected());
    EXPECT_EQ(box.Rock()->name, "Rock");
    // Covers each body under the rocket, the box included. One left simulated could still drag or
    // drop its part after the win.
    for (const Rigidbody2D* body : rocket.Object().GetComponentsInChildren<Rigidbody2D>())
        EXPECT_FALSE(body->Simulated());
    EXPECT_FALSE(box.Rock()->GetComponent<Rigidbody2D>()->Simulated());
    const Vec3 at = rocket.Object().Position();
    // Half a second of free fall on the moon would be 0.25 units, so an unchanged position shows
    // the freeze holds.
    engine.Frames(30);
    EXPECT_EQ(rocket.Object().Position(), at);
}

TEST(Landing, AWinStoresTheBestPointsUnlocksTheNextLevelAndSaves) {
    // Outlives both engines: the second one starts on the files the first one left behind.
    test::TempDir dir;
    {
        test::TestEngine engine(dir.Path());
        test::UseLevel(*engine, Stage::moon, 3, Level(R"({"position": [0, 4.15]})"));
        // Offline: no leaderboard answer comes to save the fetched rows, and the win with them.
        dynamic_cast<LocalGamesService&>(*OnlineServices::Of(*engine).Games()).failures.load = true;
        const FlightResult result = test::FlyScript(*engine, Stage::moon, 3, "");
        ASSERT_EQ(result.outcome, "won");
        EXPECT_FLOAT_EQ(FileManager::Inst->GetLevelPoints(Stage::moon, 3), result.points);
        EXPECT_TRUE(FileManager::Inst->LevelIsUnlocked(Stage::moon, 4));
        // On disk at once: the game may be closed or lose its power on the win panel.
        const auto saved = test::SavedStage(dir.Path(), Constants::PathMoon);
        ASSERT_TRUE(saved);
        EXPECT_FLOAT_EQ(saved->levels[3].points, result.points);
        EXPECT_TRUE(saved->levels[4].isUnlocked);
    }
    // A later, poorer win keeps the best points but still unlocks and saves.
    test::TestEngine engine(dir.Path());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / Constants::PathMoon));
    test::UseLevel(*engine, Stage::moon, 3, Level(R"({"position": [0, 4.15]})"));
    // Burning for the first second costs fuel and delays the landing, which lowers both shares of
    // the points.
    const FlightResult slower = test::FlyScript(*engine, Stage::moon, 3, "0 1 U\n");
    ASSERT_EQ(slower.outcome, "won");
    EXPECT_GT(FileManager::Inst->GetLevelPoints(Stage::moon, 3), slower.points) << "loaded from the save file";
    EXPECT_TRUE(FileManager::Inst->LevelIsUnlocked(Stage::moon, 4));
}

TEST(Landing, StoredPointsAboveTheMostALandingGivesStopTheUploadWithAToast) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    test::UseLevel(*engine, Stage::moon, 0, Level(R"({"position": [0, 4.15]})"));
    // A small scene that exists only to have a FileManager before the flight, so points can be
    // written into the save.
    engine->RegisterScene("Tamper", [](Scene& scene) { scene.CreateObject("Store").AddComponent<FileManager>(); });
    engine->LoadScene("Tamper");
    engine.Frames(1);
    // The most a landing can give is 1000 * 0.7 + 300 = 1000, so 1500 cannot have been earned. It
    // sits in another stage than the one flown, which shows that the check covers more than the
    // current level.
    FileManager::Inst->SetPoints(Stage::mars, 5, 1500.0f);
    // Written to disk so that the value outlasts the change to the game scene.
    FileManager::Inst->SaveGame();
    ASSERT_EQ(test::FlyScript(*engine, Stage::moon, 0, "").outcome, "won");
    const GameObject* toast = Scenes::FindWithTag("Toast");
    ASSERT_NE(toast, nullptr);
    const TextLabel* text = toast->GetComponentInChildren<TextLabel>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "no leaderboard upload (points not legit)");
}

TEST(Landing, AFootStandsOnlyWhileTheHullIsUprightToItsPlatform) {
    // The rocket floats weightless above the pad with a foot's contact sent by hand, and is turned
    // every frame to the given tilt from the pad's own up, so only the upright rule decides.
    const struct {
        const char* pad;
        const char* components;
    } pads[] = {
        {"flat", ""},
        {"swinging", R"(, "components": {"PlatformRotMovement": {"amplitude": 25, "speed": 0.03}})"},
        {"sliding", R"(, "components": {"PlatformLinMovement": {"amplitude": 3, "moveHori": true, "speed": 0.03}})"},
    };
    // The tilts close in on the limit from both sides: 33 degrees still stands and 37 no longer
    // does.
    const struct {
        float tilt;  // degrees from the pad's up, counter-clockwise
        bool stands;
    } tilts[] = {{0.0f, true},   {20.0f, true},   {-20.0f, true}, {33.0f, true},   {-33.0f, true},
                 {37.0f, false}, {-37.0f, false}, {90.0f, false}, {-90.0f, false}, {180.0f, false}};
    for (const auto& pad : pads) {
        for (const auto& c : tilts) {
            test::TempDir dir;
            test::TestEngine engine(dir.Path());
            test::UseLevel(*engine, Stage::moon, 0,
                           std::string(R"({"rocket": {"position": [0, 12]}, "objects": [
                               {"name": "Pad", "tag": "Platform", "position": [0, 2.3], "body": "kinematic",
                                "shapes": [{"type": "box", "size": [5, 0.6]}])") +
                               pad.components + "}]}");
            PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, 0);
            engine->LoadScene(Constants::Scene_Game);
            engine.Frames(1);
            // Has to follow the load, because the scene sets the moon's gravity in its first frame
            // and would overwrite an earlier zero.
            Physics2D::SetGravity({});
            Rocket& rocket = *Rocket::Instance;
            GameObject& platform = *Scenes::FindWithTag("Platform");
            Engine::SendContact(*rocket.Object().Find("FootLeft"), Contact{&platform, {}, {}, {}}, true);
            // 260 frames are about 4.3 s, just more than the stay that wins, and the loop stops
            // early once the rocket has won.
            for (int frame = 0; frame < 260 && !rocket.DisableMovement(); ++frame) {
                // Set again each frame relative to the pad, since the pad may turn. With the pad
                // swung to 25 degrees, a tilt of 33 is 58 degrees in the world and must still
                // count as upright.
                rocket.Object().SetRotation(platform.Rotation() + c.tilt);
                engine.Frames(1);
            }
            EXPECT_EQ(rocket.DisableMovement(), c.stands) << pad.pad << " pad, " << c.tilt << " degrees";
        }
    }
}

// Tries 18 falls around the pad's edge at x 2.5, from just inside it to well outside, on both
// sides.
TEST(Landing, ARocketFallingOntoItsSideAtThePadsEdgeNeverWins) {
    // Lying across the pad's edge, a foot can rest on the pad while the hull lies on the ground.
    for (const float x : {2.4f, 2.9f, 3.4f}) {
        for (const float rotation : {70.0f, 90.0f, 110.0f}) {
            for (const float side : {1.0f, -1.0f}) {
                // The turn has the opposite sign to the side, so the rocket leans outward, away
                // from the pad: at x 2.4 it is turned by -70, at -2.4 by 70.
                const std::string rocket = R"({"position": [)" + std::to_string(side * x) + R"(, 4.5], "rotation": )" +
                                           std::to_string(-side * rotation) + "}";
                // Eight seconds leave room for a fall and a full four-second stay, so a wrong win
                // would have time to happen.
                const FlightResult result = Flight(Level(rocket), "", 8.0);
                // A crash and a rocket left lying undecided are both accepted. Only a win is
                // wrong.
                EXPECT_NE(result.outcome, "won") << "at x " << side * x << ", turned " << -side * rotation;
            }
        }
    }
}

}  // namespace
}  // namespace rb
