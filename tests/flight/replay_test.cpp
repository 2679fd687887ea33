/*
 * Pins the replay format and the two questions asked of a stored flight: where its ghost stands
 * and whether its landing is better. SampleReplay builds one flight whose runs reach the different
 * length encodings; EncodeReplay turns it into bytes, and DecodeReplay must give the same flight
 * back or refuse with a message. The damage tests alter a good encoding at fixed places, so a
 * change to the header moves the offsets and expected messages after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/replay.hpp"

namespace rb {
namespace {

// A flight with a run of every length the format writes differently: one step, the longest short
// run (31), the shortest long run (32) and one whose length takes three bytes.
Replay SampleReplay() {
    Replay replay;
    replay.gameVersion = "1.2.3";
    replay.stage = Stage::mars;
    // The highest level the reader takes: the damage test expects 40 to be refused as outside
    // 0..39.
    replay.level = 39;
    replay.cameraZoom = 2;
    // Eight different bytes, so one dropped or read from the wrong place changes the value.
    replay.levelHash = 0x0123456789abcdefull;
    replay.seed = 5489u;
    replay.outcome = Replay::Outcome::won;
    replay.points = 612.75f;
    replay.fuel = 431;
    // Neighbouring entries hold different keys, so they stay five separate runs once flattened
    // into 1 + 31 + 32 + 20000 + 2 = 20066 steps.
    const std::pair<UserInput, int> runs[] = {
        {{false, false, true}, 1},     {{true, true, true}, 31}, {{false, false, false}, 32},
        {{true, false, false}, 20000}, {{false, true, true}, 2},
    };
    for (const auto& [input, count] : runs) replay.steps.insert(replay.steps.end(), count, input);
    // One pose for each started stretch of kPoseEvery steps, the first at step 0.
    for (std::size_t i = 0; i < replay.steps.size(); i += Replay::kPoseEvery) {
        const float t = static_cast<float>(i);
        // The index stays below 20066, so the angle climbs from -179 to less than 135 and keeps
        // inside the -180..180 degrees the reader accepts.
        replay.poses.push_back({-3.5f + t / 4096.0f, 12.25f, -179.0f + t / 64.0f});
    }
    return replay;
}

bool SameSteps(const std::vector<UserInput>& a, const std::vector<UserInput>& b) {
    // The sizes must agree first, as the loop indexes both vectors by the size of a.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].up != b[i].up || a[i].left != b[i].left || a[i].right != b[i].right) return false;
    }
    return true;
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
    const Replay replay = SampleReplay();
    const std::string bytes = EncodeReplay(replay);
    std::string error;
    const auto back = DecodeReplay(bytes, "r.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->gameVersion, "1.2.3");
    EXPECT_EQ(back->stage, Stage::mars);
    EXPECT_EQ(back->level, 39);
    EXPECT_EQ(back->cameraZoom, 2);
    EXPECT_EQ(back->levelHash, replay.levelHash);
    EXPECT_EQ(back->seed, 5489u);
    EXPECT_EQ(back->outcome, Replay::Outcome::won);
    EXPECT_EQ(back->points, 612.75f);
    EXPECT_EQ(back->fuel, 431);
    EXPECT_TRUE(SameSteps(back->steps, replay.steps));
    // A different count stops the test here, because the loop indexes the decoded poses by the
    // size of the original.
    ASSERT_EQ(back->poses.size(), replay.poses.size());
    for (std::size_t i = 0; i < replay.poses.size(); ++i) {
        EXPECT_NEAR(back->poses[i].x, replay.poses[i].x, 1.0 / 512) << i;
        EXPECT_NEAR(back->poses[i].y, replay.poses[i].y, 1.0 / 512) << i;
        // Angles are stored in 1/128 degrees, so rounding to the nearest step is off by at most
        // half a step, 1/256.
        EXPECT_NEAR(back->poses[i].rotation, replay.poses[i].rotation, 1.0 / 256) << i;
    }
    // The poses were rounded once already, so writing them again must not move them by another
    // step.
    EXPECT_EQ(EncodeReplay(*back), bytes);
}

// The camera zoom takes a byte: one outside it is written as the nearest end, never wrapped round.
TEST(ReplayFile, AZoomBeyondAByteIsWrittenAsItsNearestEnd) {
    for (const auto& [zoom, written] :
         {std::pair{-3, 0}, std::pair{255, 255}, std::pair{256, 255}, std::pair{300, 255}}) {
        Replay replay = SampleReplay();
        replay.cameraZoom = zoom;
        std::string error;
        const auto back = DecodeReplay(EncodeReplay(replay), "r.replay", error);
        ASSERT_TRUE(back) << error;
        // 256 must come back as 255, where plain truncation to a byte would give 0.
        EXPECT_EQ(back->cameraZoom, written) << zoom;
    }
}

TEST(ReplayFile, RunsOfStepsTakeAByteOrAFew) {
    Replay replay;
    replay.gameVersion = "1";
    // The same replay without steps; poses stay empty in both, so the size difference below is the
    // runs alone.
    const std::string empty = EncodeReplay(replay);
    // A minute of the main engine in five-second bursts.
    for (int burst = 0; burst < 12; ++burst) {
        replay.steps.insert(replay.steps.end(), 150, UserInput{false, false, true});
        replay.steps.insert(replay.steps.end(), 150, UserInput{});
    }
    // A length byte carries seven bits, so 150 needs two, 0x96 0x01. With the flags that is 3
    // bytes for each of 24 runs, 72 in all.
    EXPECT_EQ(EncodeReplay(replay).size() - empty.size(), 24u * 3u) << "a byte of flags and two of length a run";
}

// Every damage reads as an error naming the file and the byte, never as a flight.
TEST(ReplayFile, DamageIsNamedWithItsPlace) {
    const std::string good = EncodeReplay(SampleReplay());
    // The header: "RBRP", format, version length 5 and "1.2.3", then stage (byte 11), level (12),
    // zoom (13), hash (14..21), seed (22..25), outcome (26), points (27..30), fuel (31..34) and
    // the step count (35..38); the runs start at byte 39.
    const auto with = [&](std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The last two bytes: the last pose's angle, in 1/128 degrees, low byte first.
    const auto lastAngle = [&](int angle) {
        std::string bytes = good;
        // The masks split negative angles too: -23041 is 0xa5ff in 16 bits, so 0xff is stored
        // first and 0xa5 last.
        bytes[bytes.size() - 2] = static_cast<char>(angle & 0xff);
        bytes[bytes.size() - 1] = static_cast<char>((angle >> 8) & 0xff);
        return bytes;
    };
    // A message names the start of the damaged field, not the altered byte. Changing byte 30 makes
    // the points about 2e38, reported at byte 27. Changing byte 38 turns 20066 steps, 0x4e62, into
    // 0x7f004e62, which is 2130726498, reported at byte 35. The new byte 40 keeps its length of 31
    // but takes the keys of the run at byte 39. The two angles lie one storage step past the
    // limits.
    const std::pair<std::string, std::string> cases[] = {
        {"", "r.replay: byte 0: the file ends inside the mark \"RBRP\""},
        {with(0, 'X'), "r.replay: byte 0: not a replay: it does not start with \"RBRP\""},
        {with(4, 9), "r.replay: byte 4: format version 9, this game reads version 1"},
        {with(6, '\n'), "r.replay: byte 6: the game version is not a version"},
        {with(11, 4), "r.replay: byte 11: stage 4 is none of 0..3"},
        {with(12, 40), "r.replay: byte 12: level 40 is outside 0..39"},
        {with(26, 3), "r.replay: byte 26: outcome 3 is none of 0 (undecided), 1 (won) and 2 (lost)"},
        {with(30, '\x7f'), "r.replay: byte 27: the points are not 0..1000"},
        {with(38, '\x7f'), "r.replay: byte 35: 2130726498 steps are more than a day of flight"},
        {with(40, static_cast<char>((31 << 3) | 1)),
         "r.replay: byte 40: a run with the same keys as the run before it"},
        {good.substr(0, good.size() - 1),
         "r.replay: byte " + std::to_string(good.size() - 2) + ": the file ends inside a pose"},
        {good + "x", "r.replay: byte " + std::to_string(good.size()) + ": bytes follow the end of the replay"},
        {lastAngle(180 * 128 + 1),
         "r.replay: byte " + std::to_string(good.size() - 2) + ": a pose's angle is outside -180..180 degrees"},
        {lastAngle(-180 * 128 - 1),
         "r.replay: byte " + std::to_string(good.size() - 2) + ": a pose's angle is outside -180..180 degrees"},
    };
    for (const auto& [bytes, message] : cases) {
        std::string error;
        EXPECT_FALSE(DecodeReplay(bytes, "r.replay", error)) << message;
        EXPECT_EQ(error, message);
    }
    // Cut anywhere in the header and the runs, or somewhere in the poses, it is still refused.
    for (std::size_t size = 0; size < good.size(); size += size < 64 ? 1 : 997) {
        std::string error;
        EXPECT_FALSE(DecodeReplay(std::string_view(good).substr(0, size), "r.replay", error)) << size;
        // With position 0, rfind can match only at the very start, so this is a prefix check.
        EXPECT_EQ(error.rfind("r.replay: byte ", 0), 0u) << error;
    }
}

TEST(ReplayFile, RunsMustCoverTheStepsExactlyAndBeWrittenOneWay) {
    Replay replay;
    replay.gameVersion = "1";
    replay.steps.assign(40, UserInput{false, false, true});
    std::string bytes = EncodeReplay(replay);
    // The step count sits 18 bytes after the version; the one run (a long one) follows it.
    const std::size_t count = 4 + 1 + 1 + 1 + 3 + 8 + 4 + 1 + 4 + 4;
    std::string fewer = bytes;
    // Changing the low byte is enough, as both 40 and 30 fit in it.
    fewer[count] = 30;
    std::string error;
    EXPECT_FALSE(DecodeReplay(fewer, "r.replay", error));
    EXPECT_EQ(error, "r.replay: byte 36: the run at byte 35 goes past the 30 steps");
    // 40 written with a needless empty high group: 0xa8 0x00 instead of 0x28.
    std::string padded = bytes.substr(0, count + 5) + "\xa8" + std::string(1, '\0') + bytes.substr(count + 6);
    // The high bit of 0xa8 announces another group, and the zero at byte 37 adds nothing to the
    // 40. Refusing it leaves one spelling for a length.
    EXPECT_FALSE(DecodeReplay(padded, "r.replay", error));
    EXPECT_EQ(error, "r.replay: byte 37: a run's length has a needless zero byte");
}

TEST(ReplayFile, TheGhostDrawsBetweenStoredPosesTheShortWayRound) {
    Replay replay;
    // The three poses belong to steps 0, 6 and 12, so step 3 is halfway through the first pair and
    // step 9 halfway through the second.
    replay.steps.resize(13);
    replay.poses = {{0.0f, 0.0f, 170.0f}, {6.0f, -3.0f, -170.0f}, {12.0f, -6.0f, -150.0f}};
    const auto half = replay.PoseAt(3.0);
    ASSERT_TRUE(half);
    EXPECT_FLOAT_EQ(half->x, 3.0f);
    EXPECT_FLOAT_EQ(half->y, -1.5f);
    // From 170 to -170 the short way is +20 degrees, which puts the middle at 180; abs also
    // accepts -180, the same direction.
    EXPECT_FLOAT_EQ(std::abs(half->rotation), 180.0f) << "across 180, not back through 0";
    EXPECT_FLOAT_EQ(replay.PoseAt(9.0)->rotation, -160.0f);
    EXPECT_FLOAT_EQ(replay.PoseAt(9.0)->y, -4.5f);
    ASSERT_TRUE(replay.PoseAt(0.0)) << "the ghost stands at the start in the first step";
    EXPECT_FLOAT_EQ(replay.PoseAt(0.0)->rotation, 170.0f);
    EXPECT_FLOAT_EQ(replay.PoseAt(12.0)->x, 12.0f);
    EXPECT_FALSE(replay.PoseAt(12.5)) << "after the last pose the ghost is gone";
    EXPECT_FALSE(replay.PoseAt(-1.0));
}

TEST(ReplayFile, OnlyAWinWithMorePointsIsABetterLanding) {
    const auto flight = [](Replay::Outcome outcome, float points) {
        Replay replay;
        replay.outcome = outcome;
        replay.points = points;
        return replay;
    };
    const Replay best = flight(Replay::Outcome::won, 500.0f);
    EXPECT_TRUE(IsBetterLanding(flight(Replay::Outcome::won, 500.5f), best));
    EXPECT_FALSE(IsBetterLanding(flight(Replay::Outcome::won, 500.0f), best)) << "equal points keep the old one";
    EXPECT_FALSE(IsBetterLanding(flight(Replay::Outcome::won, 499.0f), best));
    EXPECT_FALSE(IsBetterLanding(flight(Replay::Outcome::lost, 0.0f), std::nullopt));
    EXPECT_FALSE(IsBetterLanding(flight(Replay::Outcome::undecided, 0.0f), std::nullopt));
    // With nothing to beat, a win counts even with 0 points.
    EXPECT_TRUE(IsBetterLanding(flight(Replay::Outcome::won, 0.0f), std::nullopt));
}

}  // namespace
}  // namespace rb
