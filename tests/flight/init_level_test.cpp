/*
 * Loads the game scene under chosen preferences and checks what it sets up: the stage's gravity,
 * the layout with its rocket, and the log when a selection or level file is bad. Levels and
 * preferences have to be in place before the scene is loaded, because the setup reads them in its
 * first frame. Whether Rocket::Instance is set tells whether a layout was created.
 */
#include <gtest/gtest.h>

#include "content/level_file.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// The game scene with a level of its own at index 2 of each stage, loaded under the given prefs.
class InitLevelTest : public ::testing::Test {
protected:
    // The rocket's x tells which stage's layout was loaded: stage 0 gives 0 * 10 + 5 = 5 and stage
    // 1 gives 15.
    void Load(int stage, int level, int tutorial = 0) {
        for (Stage s : {Stage::moon, Stage::mars}) {
            test::UseLevel(*engine, s, 2,
                           R"({"rocket": {"position": [)" + std::to_string(static_cast<int>(s) * 10 + 5) + ", 20]}}");
        }
        PlayerPrefs::SetInt(Constants::PlayerPref_stage, stage);
        PlayerPrefs::SetInt(Constants::PlayerPref_level, level);
        PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, tutorial);
        // None of the stages uses -7, so finding it after the load proves that the setup left
        // gravity alone.
        Physics2D::SetGravity({0.0f, -7.0f});
        engine->LoadScene(Constants::Scene_Game);
        engine.Frames(1);
    }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST(InitLevel, SetsTheStagesGravityAndCreatesItsLayout) {
    const struct {
        int stage;
        float gravity;
        bool layout;
        // Read only when a layout is expected. Stages 2 and 3 set their gravity but create no
        // rocket.
        float rocketX;
    } cases[] = {{0, -2.0f, true, 5.0f}, {1, -5.0f, true, 15.0f}, {2, -0.5f, false, 0.0f}, {3, -6.0f, false, 0.0f}};
    for (const auto& c : cases) {
        test::TempDir here;
        // A fresh engine for each case keeps a rocket or preference of the previous stage from
        // deciding this one.
        test::TestEngine fresh(here.Path());
        test::UseLevel(*fresh, Stage::moon, 2, R"({"rocket": {"position": [5, 20]}})");
        test::UseLevel(*fresh, Stage::mars, 2, R"({"rocket": {"position": [15, 20]}})");
        PlayerPrefs::SetInt(Constants::PlayerPref_stage, c.stage);
        PlayerPrefs::SetInt(Constants::PlayerPref_level, 2);
        PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, 0);
        fresh->LoadScene(Constants::Scene_Game);
        fresh.Frames(1);
        EXPECT_EQ(Physics2D::Gravity(), (Vec2{0.0f, c.gravity})) << c.stage;
        // Ends the test on a mismatch, since the lines below read through the instance.
        ASSERT_EQ(static_cast<bool>(Rocket::Instance), c.layout) << c.stage;
        if (c.layout) {
            EXPECT_FLOAT_EQ(Rocket::Instance->Object().Position().x, c.rocketX);
            EXPECT_EQ(Rocket::Instance->Object().Parent()->Position(), (Vec3{})) << "the layout sits at the origin";
        }
    }
}

TEST_F(InitLevelTest, TheTutorialSetsNothingUp) {
    // Stage 1 and level 2 have a layout and a gravity of -5, so only the tutorial flag can keep
    // both from being applied.
    Load(1, 2, 1);
    EXPECT_EQ(Physics2D::Gravity(), (Vec2{0.0f, -7.0f}));
    EXPECT_FALSE(Rocket::Instance);
}

TEST_F(InitLevelTest, ASelectionPastTheLastLevelIsAWarningAndTheLastLevel) {
    // Must exist before the load, which is when the warning is written.
    LogCapture log;
    Load(0, 40);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the preference \"Level\" holds 40, outside 0..39; reading it as 39"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "there is no layout"));
    EXPECT_TRUE(Rocket::Instance);
    engine.Frames(10);
}

TEST_F(InitLevelTest, ABrokenLevelFileIsAnErrorAndTheSceneRunsWithoutALayout) {
    const auto file = dir.Path() / "level03.json";  // a comma is missing on line 4
    test::WriteText(file,
                    "{\n  \"rocket\": {\"position\": [0, 20]},\n  \"objects\": [\n    {\"name\": \"Platform\" \"tag\": "
                    "\"Platform\"}\n  ]\n}\n");
    test::UseLevel(*engine, Stage::moon, 3, "{\"rocket\": {\"position\": [0, 1]}}");
    // Registered after UseLevel under the same name, so the broken file takes the place of the
    // valid level. The path is captured by value because the template is built later.
    engine->resources.AddTemplate("Levels/moon/level03", [file](GameObject& root) {
        LoadLevelInto(file.string(), "levels/moon/level03.json", root);
    });
    LogCapture log;
    // Two seconds with the engine key held for the first: the scene has to keep running although
    // no rocket answers.
    const FlightResult result = test::FlyScript(*engine, Stage::moon, 3, "0 1 U\n", 2.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "levels/moon/level03.json: line 4, column 29: not valid JSON"))
        << "the error names the file and where the parser stopped";
    EXPECT_EQ(result.outcome, "undecided");
}

}  // namespace
}  // namespace rb
