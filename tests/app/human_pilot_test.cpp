/*
 * Flies whole levels with the human-like pilot and checks that its key presses keep to a person's
 * limits. FlyHuman runs a small made-up level through Fly and samples the three controls as it
 * goes; the tests then read that record, one for the spacing of key changes and one for the delay
 * before the first press. The bounds come from HumanPilot's own constants, so they follow when
 * those are tuned.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/flight_run.hpp"
#include "app/human_pilot.hpp"
#include "platform/input/input.hpp"
#include "tests/support/flight_level.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// The order here is the column order of Flight::held: index 0 is the main engine, which the
// reaction test relies on.
constexpr Action kControls[] = {Action::MainEngine, Action::LeftThruster, Action::RightThruster};

// A pad off to the side of the rocket's start, below it.
std::string Level(const std::string& start) {
    // The extra text goes inside the rocket object right after fuel, so a non-empty one must bring
    // its own leading comma, as the startSpeed one does; an empty one leaves the JSON valid.
    return R"({"rocket": {"position": [-6, 9], "fuel": 3000)" + start + R"(}, "objects": [
        {"name": "Ground", "shapes": [{"type": "chain", "points": [[-50, 2], [50, 2]]}]},
        {"name": "Platform", "tag": "Platform", "position": [6, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]}]})";
}

struct Flight {
    FlightResult result;
    std::vector<std::array<bool, 3>> held;  // the controls held, frame by frame
};

Flight FlyHuman(Stage stage, const std::string& level, std::uint32_t seed, double seconds) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    test::UseLevel(*engine, stage, 0, level);
    FlightRun run;
    run.stage = stage;
    run.level = 0;
    run.humanPilot = seed;
    run.maxSeconds = seconds;
    Flight flight;
    flight.result = Fly(*engine, run, [&flight](const Rocket&, double) {
        flight.held.push_back(
            {Input::GetAction(kControls[0]), Input::GetAction(kControls[1]), Input::GetAction(kControls[2])});
    });
    return flight;
}

TEST(HumanPilot, LandsPressingAndReleasingEachKeyNoFasterThanAPersonCan) {
    const struct {
        Stage stage;
        std::uint32_t seed;
    } flights[] = {{Stage::moon, 0}, {Stage::moon, 5}, {Stage::mars, 3}};
    for (const auto& f : flights) {
        const Flight flight = FlyHuman(f.stage, Level(""), f.seed, 60.0);
        const std::string name = std::string(StageDisplayName(f.stage)) + " seed " + std::to_string(f.seed);
        EXPECT_EQ(flight.result.outcome, "won") << name << " " << flight.result.seconds << " s, fuel " << flight.result.fuel << " " << flight.result.error;
        for (std::size_t control = 0; control < 3; ++control) {
            int presses = 0;
            // Frame of the last change, with 0 for none yet; that value is free because the
            // comparison starts at frame 1. A press at frame 40 and a release at 47 give a gap of
            // 7, which must reach kKeyFrames.
            std::size_t changed = 0;
            for (std::size_t frame = 1; frame < flight.held.size(); ++frame) {
                if (flight.held[frame][control] == flight.held[frame - 1][control]) continue;
                if (flight.held[frame][control]) ++presses;
                // The first change may come any time after the start; every later one waits.
                if (changed > 0) {
                    EXPECT_GE(frame - changed, static_cast<std::size_t>(HumanPilot::kKeyFrames))
                        << name << ", control " << control << ", frame " << frame;
                }
                changed = frame;
            }
            EXPECT_GT(presses, 0) << name << ": control " << control << " never used";
        }
    }
}

// Falling fast from the first frame, it holds still for a reaction time before it brakes.
TEST(HumanPilot, ActsOnWhatItSawAReactionTimeAgo) {
    const Flight flight = FlyHuman(Stage::moon, Level(R"(, "startSpeed": [0, -3])"), 1, 1.0);
    std::size_t first = flight.held.size();
    // Stops at the first frame with any control down, because first then no longer equals the
    // size.
    for (std::size_t frame = 0; frame < flight.held.size() && first == flight.held.size(); ++frame) {
        if (flight.held[frame][0] || flight.held[frame][1] || flight.held[frame][2]) first = frame;
    }
    EXPECT_GE(first, static_cast<std::size_t>(HumanPilot::kLagFrames));
    EXPECT_LE(first, static_cast<std::size_t>(HumanPilot::kLagFrames + 3)) << "it brakes once it has seen the fall";
    EXPECT_TRUE(flight.held[first][0]);
}

}  // namespace
}  // namespace rb
