#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// How the shipped rocket answers a player's hands: targets a person can fly to.
class HandlingTest : public ::testing::Test {
protected:
    // The level's rocket after its first frame, weightless.
    Rocket& Start(Stage stage, const std::string& level) {
        test::OpenWeightless(engine, stage, level);
        return *Rocket::Instance;
    }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(HandlingTest, AShortSideTapTurnsAFewDegreesAndItsSpinDiesDown) {
    const struct {
        bool UserInput::*thruster;
        float sign;  // of the turn: left turns the nose counter-clockwise
    } taps[] = {{&UserInput::left, 1.0f}, {&UserInput::right, -1.0f}};
    for (const auto& tap : taps) {
        Rocket& rocket = Start(Stage::moon, R"({"rocket": {"position": [0, 20]}})");
        const Rigidbody2D& hull = *rocket.Object().GetComponent<Rigidbody2D>();
        rocket.UserInput.*tap.thruster = true;
        engine.Frames(6);  // 0.1 s
        rocket.UserInput = {};
        const float spin = std::fabs(hull.AngularVelocity());
        engine.Frames(90);
        EXPECT_LT(std::fabs(hull.AngularVelocity()), 0.1f * spin) << "1.5 s after the tap, " << tap.sign;
        engine.Frames(240);
        EXPECT_GE(hull.Rotation() * tap.sign, 5.0f);
        EXPECT_LE(hull.Rotation() * tap.sign, 15.0f);
    }
}

// A flat pad whose top is at y 2.6 under the rocket, which comes down at `down` units a second,
// drifting `side` units a second, leaning `tilt` degrees, and touches down within a few frames.
std::string Touchdown(float down, float side, float tilt) {
    return R"({"rocket": {"position": [0, 4.35], "rotation": )" + std::to_string(tilt) + R"(, "startSpeed": [)" +
           std::to_string(side) + ", " + std::to_string(-down) + R"(]}, "objects": [
        {"name": "Ground", "shapes": [{"type": "chain", "points": [[-50, 2], [50, 2]]}]},
        {"name": "Platform", "tag": "Platform", "position": [0, 2.3], "shapes": [{"type": "box", "size": [6, 0.6], "friction": 0.8}]}]})";
}

// Two units a second down, half a unit sideways and ten degrees of tilt is what a careful player
// brings to the pad; sixty degrees is a rocket falling over.
TEST(Handling, ACarefulTouchdownStandsAndAHeavilyTiltedOneTopples) {
    const struct {
        Stage stage;
        float down, side, tilt;
        bool stands;
    } cases[] = {
        {Stage::moon, 2.0f, 0.5f, 10.0f, true},   {Stage::moon, 2.0f, -0.5f, -10.0f, true},
        {Stage::moon, 2.0f, 0.5f, -10.0f, true},  {Stage::mars, 2.0f, 0.5f, 10.0f, true},
        {Stage::mars, 2.0f, -0.5f, -10.0f, true}, {Stage::moon, 1.0f, 0.0f, 60.0f, false},
        {Stage::moon, 2.0f, 0.5f, -60.0f, false}, {Stage::mars, 2.0f, 0.0f, 60.0f, false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::TestEngine engine(dir.Path());
        test::UseLevel(*engine, c.stage, 0, Touchdown(c.down, c.side, c.tilt));
        const FlightResult result = test::FlyScript(*engine, c.stage, 0, "", 8.0);
        EXPECT_EQ(result.outcome == "won", c.stands) << StageDisplayName(c.stage) << " " << c.down << " down, "
                                                     << c.side << " sideways, " << c.tilt << " degrees";
    }
}

}  // namespace
}  // namespace rb
