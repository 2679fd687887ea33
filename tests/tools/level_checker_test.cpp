/*
 * Runs the level checker on small JSON levels written to a temporary folder and compares the
 * problems, the flight and the report with what each level should give. Level puts the shared
 * object texts below into a file's text; Check examines one such file, while RunChecker takes a
 * whole folder through the command line options as the tool does. The last test compares a result
 * with its par value directly, without a level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/test_engine.hpp"
#include "tools/level_checker/level_check.hpp"
#include "tools/level_checker/level_checker.hpp"
#include "tools/level_checker/par_drift.hpp"

namespace rb {
namespace {

// A flat line at height 2; the heights of the other objects are chosen against it.
constexpr const char* kGround =
    R"({"name": "Ground", "tag": "Ground", "shapes": [{"type": "chain", "points": [[-50, 2], [50, 2]]}]})";
// The box is 0.6 high around 2.3, so it stands on the ground at 2.0 and its top is at 2.6. It
// spans 3.5 to 8.5 across.
constexpr const char* kPlatform =
    R"({"name": "Platform", "tag": "Platform", "position": [6, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]})";
// Attached to the rocket by name; the rock cases differ by whether this object is in the level.
constexpr const char* kBox = R"({"name": "Box", "attachTo": "Rocket", "position": [0, -2], "body": "dynamic",
    "shapes": [{"type": "box", "size": [0.9, 0.5], "density": 0.1}], "components": {"Box": {}}})";

// A level with the rocket at `start` (fuel `fuel`) over the ground, with the given objects.
std::string Level(const std::string& start, const std::vector<std::string>& objects, int fuel = 1000) {
    // The ground comes first in each level, so the list has an entry before the loop and each
    // further object can bring its own leading comma. An empty `objects` still gives valid JSON.
    std::string list = kGround;
    for (const std::string& object : objects) list += ",\n" + object;
    return R"({"rocket": {"position": )" + start + R"(, "fuel": )" + std::to_string(fuel) + R"(}, "objects": [)" +
           list + "]}";
}

// The level falls onto a black hole, its fuel gone at once.
const std::string kLost = Level("[0, 12]", {kPlatform, R"({"name": "Hole", "tag": "BlackHole", "position": [0, 5],
    "shapes": [{"type": "circle", "radius": 2}], "components": {"BlackHoleCollision": {}}})"},
                                1);
// The wall is centred on the start itself and covers -12 to -8 across and 5 to 11 up, so the
// rocket begins in the middle of it.
const std::string kInsideWall = Level(
    "[-10, 8]", {kPlatform, R"({"name": "Wall", "position": [-10, 8], "shapes": [{"type": "box", "size": [4, 6]}]})"});
const std::string kTwoPlatforms = Level(
    "[-10, 8]",
    {kPlatform,
     R"({"name": "Second", "tag": "Platform", "position": [-20, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]})"});

// Each call overwrites the same file, so a case leaves nothing behind for the next. The file lies
// directly in `folder`, yet messages call it "moon/level07.json", after the stage and number
// passed here.
LevelCheck Check(const std::filesystem::path& folder, const std::string& level) {
    test::WriteText(folder / "level07.json", level);
    return CheckLevel({Stage::moon, 7, folder / "level07.json", {}});
}

TEST(LevelChecker, TheStartOfALevelKeepsItsRules) {
    test::TempDir dir;
    // Each level goes with the beginning of the one problem it must give, or an empty text for
    // none. The ledge's top is at 6.24 + 0.2 = 6.44, which is 1.56 below the start point, and that
    // counts as touching. The hole's edge is 3 - 1 = 2 from the start point, but the reported gap
    // is 1.34, so it is not measured from that point. The cage is a closed chain from 15 to 25
    // across that shuts in the rock at 20.
    const std::pair<std::string, std::string> cases[] = {
        {Level("[-10, 8]", {kPlatform}), ""},
        {kInsideWall, "the rocket starts inside \"Wall\""},
        {Level("[-10, 8]",
               {kPlatform,
                R"({"name": "Ledge", "position": [-10, 6.24], "shapes": [{"type": "box", "size": [4, 0.4]}]})"}),
         "the rocket starts touching \"Ledge\""},
        {kTwoPlatforms, "the level has 2 landing platforms (\"Platform\", \"Second\"); it needs exactly one"},
        {Level("[-10, 8]", {}), "the level has no landing platform (an object tagged \"Platform\")"},
        {Level("[-10, 8]",
               {kPlatform, R"({"name": "Hole", "position": [-7, 8], "shapes": [{"type": "circle", "radius": 1}],
             "components": {"BlackHoleCollision": {}}})"}),
         "deadly \"Hole\" comes within 1.34"},
        // Starts 6 to the right and slides 2 × 2 ÷ (0.01 × 60) = 6.7 to the left, over the start.
        {Level("[-10, 8]", {kPlatform, R"({"name": "Slider", "position": [-4, 8], "body": "kinematic",
             "shapes": [{"type": "box", "size": [1, 4]}], "components": {"WallCollision": {}, "PlatformLinMovement": {"amplitude": -2, "moveHori": true, "speed": 0.01}}})"}),
         "deadly \"Slider\" comes within 0.00"},
        {Level("[-10, 57]", {kPlatform, R"({"name": "Shower", "components": {"MeteoritSpawner": {}}})"}),
         "meteorites of \"Shower\" appear within 2.00 of the rocket's start"},
        {Level(
             "[-10, 8]",
             {kPlatform, kBox,
              R"({"name": "Rock", "tag": "Rock", "position": [20, 2.6], "body": "dynamic", "shapes": [{"type": "circle", "radius": 0.3}]})"}),
         ""},
        {Level(
             "[-10, 8]",
             {kPlatform,
              R"({"name": "Rock", "tag": "Rock", "position": [20, 2.6], "body": "dynamic", "shapes": [{"type": "circle", "radius": 0.3}]})"}),
         "the level has a rock but the rocket carries no box to fetch it"},
        {Level(
             "[-10, 8]",
             {kPlatform, kBox,
              R"({"name": "Cage", "shapes": [{"type": "chain", "points": [[15, 2], [25, 2], [25, 8], [15, 8]], "loop": true}]})",
              R"({"name": "Rock", "tag": "Rock", "position": [20, 2.6], "body": "dynamic", "shapes": [{"type": "circle", "radius": 0.3}]})"}),
         "the rock \"Rock\" cannot be reached from the rocket's start"},
        {"{\"rocket\": {}}", "moon/level07.json: rocket: needs the field \"position\""},
    };
    for (const auto& [level, problem] : cases) {
        const LevelCheck check = Check(dir.Path(), level);
        if (problem.empty()) {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(check.problems.empty()) << check.problems.front() << "\n" << level;
            // The checks below ask for exactly one problem, which a level that keeps the rules
            // does not have.
            continue;
        }
        // Stops the test on a mismatch because the first problem is read next. Exactly one also
        // means that breaking one rule must not set off a second message.
        ASSERT_EQ(check.problems.size(), 1u) << level;
        // Compares just as many characters as the expected text has, so a case can leave out the
        // measured details that follow it.
        EXPECT_EQ(check.problems[0].substr(0, problem.size()), problem) << check.problems[0];
    }
}

TEST(LevelChecker, NamesTheHazardsAndRecordsTheFlight) {
    test::TempDir dir;
    // The hole's upper edge is at 5 + 2 = 7, straight below the start at 12, and one unit of fuel
    // cannot hold the rocket up.
    const LevelCheck check = Check(dir.Path(), kLost);
    EXPECT_EQ(check.result.outcome, "lost");
    EXPECT_EQ(check.hazards, std::vector<std::string>{"black hole"});
    // front() and back() below need at least one recorded point.
    ASSERT_FALSE(check.path.empty());
    EXPECT_NEAR(check.path.front().position.y, 12.0f, 0.1f);
    EXPECT_GT(check.path.back().speed, 1.0f);  // falling when it hit
}

// With no key held for the first seconds nothing may happen to a player still finding the keys:
// for 10 s where the ground alone acts, for 3 s where a hazard may be what acts first; and no
// level may win itself.
TEST(LevelChecker, APersonMustBeAbleToWinItAndNoStartMayTopple) {
    test::TempDir dir;
    // Far from both starts used here: its presence shortens the time in which nothing may happen,
    // without the hole itself reaching the rocket.
    const std::string farHole = R"({"name": "Hole", "tag": "BlackHole", "position": [-40, 40],
        "shapes": [{"type": "circle", "radius": 1}], "components": {"BlackHoleCollision": {}}})";
    const std::string leaning = R"({"position": [-10, 4.2], "rotation": 50})";
    // 24 above the ground instead of 2.2, so the fall takes more than 3 s but less than 10 s. That
    // is a problem where the ground acts alone and none once a hazard is in the level.
    const std::string leaningHigh = R"({"position": [-10, 26], "rotation": 50})";
    const struct {
        const char* what;
        std::string rocket;
        std::vector<std::string> objects;
        const char* problem;
    } cases[] = {
        {"leaning onto the ground beside the pad", leaning, {}, "with no key held it topples after 0."},
        {"the same from higher, toppling after 3 s", leaningHigh, {}, "with no key held it topples after "},
        {"the same with a hazard in the level", leaningHigh, {farHole}, ""},
        {"dropped upright onto the pad", R"({"position": [6, 4.5]})", {}, "with no key held it is won after "},
    };
    for (const auto& c : cases) {
        // Written out here because Level takes only a position and the fuel, while these cases
        // need the rocket's rotation too.
        std::string level = R"({"rocket": )" + c.rocket + R"(, "objects": [)" + kGround + ", " + kPlatform;
        for (const std::string& object : c.objects) level += ", " + object;
        test::WriteText(dir.Path() / "level07.json", level + "]}");
        // The closing 0 asks for no flights with a person's limits, so their result cannot add a
        // problem of its own.
        const LevelCheck check = CheckLevel({Stage::moon, 7, dir.Path() / "level07.json", {}, 0});
        // Takes the last problem, since a leaning start may break other rules that are reported
        // before this one.
        const std::string idle = check.problems.empty() ? "" : check.problems.back();
        EXPECT_EQ(idle.substr(0, std::string(c.problem).size()), c.problem) << c.what << ": " << idle;
        // An empty expected text matches the beginning of any message, so the comparison above
        // would pass whatever was found; this line makes sure that there is no problem at all.
        if (*c.problem == '\0') { EXPECT_TRUE(check.problems.empty()) << c.what << ": " << idle; }
    }

    // A tank the autopilot just manages with; a person's coarser keys burn more.
    test::WriteText(dir.Path() / "level07.json", Level("[-10, 8]", {kPlatform}, 330));
    // With 330 units instead of 1000 the level is flown by the autopilot and then on 3 seeds with
    // a person's limits.
    const LevelCheck tight = CheckLevel({Stage::moon, 7, dir.Path() / "level07.json", {}, 3});
    EXPECT_EQ(tight.result.outcome, "won");
    EXPECT_EQ(tight.humanFlights, 3);
    ASSERT_FALSE(tight.problems.empty());
    // The share needed is 8 of 10, so 2 wins of 3 (0.67) are too few. This message therefore
    // appears for 0, 1 or 2 wins, and the number in it is taken from the result instead of being
    // fixed here.
    EXPECT_EQ(tight.problems.back(), "the pilot with a person's limits wins it on only " +
                                         std::to_string(tight.humanWins) + " of 3 seeds (needs 8 of 10)");
    EXPECT_LT(tight.humanWins, 3);

    // The same file as before; just the number of seeds differs, so the problem above came from
    // those flights.
    const LevelCheck open = CheckLevel({Stage::moon, 7, dir.Path() / "level07.json", {}, 0});
    EXPECT_TRUE(open.problems.empty()) << "without its flights nothing is asked of it";
}

TEST(LevelChecker, NeitherTheRocketNorThePadStartsUnderAControl) {
    test::TempDir dir;
    // Spans 5.5 to 10.5 across, 2 further right than the shared platform.
    const std::string farPad =
        R"({"name": "Platform", "tag": "Platform", "position": [8, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]})";
    // The first level is the counterexample, with the view at its lowest. The third pad spans 1 to
    // 6: 800 ÷ 480 is 1.67 against 1.78 for 1280x720, and that difference decides whether the
    // control covers it. The last start is near the upper right, where the pause button takes the
    // place of the thrust button.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {Level("[-10, 8]", {kPlatform}), {}},
        // High enough for the view to leave its lowest: the pad at the bottom right is under the thumb.
        {Level("[-10, 16]", {farPad}),
         {"at 1280x720 the platform starts under the control \"UpButton\"",
          "at 800x480 the platform starts under the control \"UpButton\""}},
        // The narrower screen shows less at the sides: only there the pad reaches the thumb.
        {Level("[-10, 16]", {R"({"name": "Platform", "tag": "Platform", "position": [3.5, 2.3],
             "shapes": [{"type": "box", "size": [5, 0.6]}]})"}),
         {"at 800x480 the platform starts under the control \"UpButton\""}},
        {Level("[48, 58]", {kPlatform}),
         {"at 1280x720 the rocket starts under the control \"PauseButton\"",
          "at 800x480 the rocket starts under the control \"PauseButton\""}},
    };
    for (const auto& [level, expected] : cases) {
        const LevelCheck check = Check(dir.Path(), level);
        std::vector<std::string> under;
        for (const std::string& problem : check.problems) {
            // These starts may break other rules as well, so just the messages about controls are
            // kept. Their order is kept too, and the comparison expects 1280x720 before 800x480.
            if (problem.find(" under the control ") != std::string::npos) under.push_back(problem);
        }
        EXPECT_EQ(under, expected) << level;
    }
}

struct CheckerRun {
    int status = 0;
    std::string output;
};

CheckerRun RunChecker(const std::filesystem::path& levels, std::vector<std::string> extra = {}) {
    // Without person-like flights a level passes or fails by its rules, the autopilot's flight and
    // the par values; the tests add further options behind these.
    std::vector<std::string> args{"--levels", levels.string(), "--jobs", "2", "--human-seeds", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    const auto options = ParseCheckerOptions(args, error);
    EXPECT_TRUE(options) << error;
    std::ostringstream out;
    const int status = RunLevelChecker(*options, out);
    return {status, out.str()};
}

TEST(LevelChecker, FailsNamingEveryLevelThatIsLostOrBreaksARule) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "moon");
    test::WriteText(dir.Path() / "moon" / "level00.json", Level("[-10, 8]", {kPlatform}));
    test::WriteText(dir.Path() / "moon" / "level01.json", kLost);
    test::WriteText(dir.Path() / "moon" / "level02.json", kInsideWall);
    test::WriteText(dir.Path() / "moon" / "level03.json", kTwoPlatforms);
    // The same text as level 3, but here the number in the file name is what gets reported.
    test::WriteText(dir.Path() / "moon" / "level40.json", kTwoPlatforms);

    const CheckerRun run = RunChecker(dir.Path(), {"--write-par"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("moon      0  won"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("moon      1  lost"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("FAILED moon level 1 (moon/level01.json): lost after "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("FAILED moon level 2 (moon/level02.json): the rocket starts inside \"Wall\""),
              std::string::npos);
    EXPECT_NE(run.output.find("FAILED moon level 3 (moon/level03.json): the level has 2 landing platforms"),
              std::string::npos);
    EXPECT_NE(run.output.find("FAILED moon/level40.json: not a level file the game reads"), std::string::npos);
    EXPECT_EQ(run.output.find("FAILED moon level 0"), std::string::npos) << run.output;
    // Four of the five files: level40.json is reported but not counted as a level.
    EXPECT_NE(run.output.find("4 levels in "), std::string::npos);
    // The two numbers add up to more than four because a flight can be won in a level that still
    // breaks a rule. Levels 1, 2 and 3 are the failed ones.
    EXPECT_NE(run.output.find("2 won, 3 failed"), std::string::npos) << run.output;
    // Par values were asked for, but a run with failures leaves the file unwritten, so bad results
    // cannot become the measure for later runs.
    EXPECT_NE(run.output.find("not writing par values"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "par.json"));

    // A gap below the last level is a level the game cannot open.
    std::filesystem::remove(dir.Path() / "moon" / "level02.json");
    EXPECT_NE(RunChecker(dir.Path()).output.find("FAILED moon level 2 (moon/level02.json): missing"),
              std::string::npos);
}

TEST(LevelChecker, ParValuesAreWrittenAndAResultThatMovesFails) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "moon");
    test::WriteText(dir.Path() / "moon" / "level00.json", Level("[-10, 8]", {kPlatform}));

    const CheckerRun first = RunChecker(dir.Path(), {"--write-par", "--pictures", (dir.Path() / "flights").string()});
    // The later steps read the par file, which a failed run does not write.
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "flights" / "moon-00.png"));
    std::string error;
    const auto par = ParseParValues(test::ReadText(dir.Path() / "par.json"), "par.json", error);
    ASSERT_TRUE(par) << error;
    ASSERT_EQ(par->size(), 1u);
    EXPECT_EQ((*par)[0].stage, Stage::moon);
    EXPECT_GT((*par)[0].points, 0.0);

    // The same level against the par values just written: the flight must repeat closely enough to
    // count as unchanged, which the report marks with an equals sign.
    const CheckerRun same = RunChecker(dir.Path());
    EXPECT_EQ(same.status, 0) << same.output;
    EXPECT_NE(same.output.find(" =  "), std::string::npos) << same.output;

    ParValue moved = (*par)[0];
    // Lowers the par and not the result, so the same flight now lies about 11 % above it (1 ÷ 0.9
    // = 1.11). Seconds and fuel stay as they were, so points are what the message names.
    moved.points *= 0.9;
    test::WriteText(dir.Path() / "par.json", ParValuesText({moved}));
    const CheckerRun drifted = RunChecker(dir.Path());
    EXPECT_EQ(drifted.status, 1);
    EXPECT_NE(drifted.output.find("FAILED moon level 0 (moon/level00.json): moved from its par value: points "),
              std::string::npos)
        << drifted.output;

    // A par entry without its values fails the run even though the level itself is still good, and
    // the message names the entry by its index.
    test::WriteText(dir.Path() / "par.json", R"({"levels": [{"stage": "moon", "level": 0}]})");
    const CheckerRun damaged = RunChecker(dir.Path());
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.output.find("levels[0]: needs the field \"seconds\""), std::string::npos) << damaged.output;
}

TEST(ParValues, AResultMovesOnlyBeyondTheMargin) {
    const ParValue par{Stage::mars, 3, 30.0, 500, 400.0};
    // Stage, level and outcome stay fixed, so the three numbers alone decide.
    const auto result = [](double seconds, int fuel, float points) {
        return FlightResult{Stage::mars, 3, "won", seconds, fuel, points, {}};
    };
    // Every number here is off, but by less than the margin: 0.5 of 30, 10 of 500 and 11 of 400.
    EXPECT_EQ(ParDrift(result(30.5, 510, 411.0f), par), "");
    EXPECT_EQ(ParDrift(result(31.0, 500, 400.0f), par), "seconds 31.00, par 30.00");
    // The numbers fit a margin of 3 %: 15 for fuel, so 16 less is reported, and 12 for points, so
    // 388 passes here while 387 fails on the next line.
    EXPECT_EQ(ParDrift(result(30.0, 484, 388.0f), par), "fuel 484, par 500");
    EXPECT_EQ(ParDrift(result(30.0, 500, 387.0f), par), "points 387.00, par 400.00");
}

}  // namespace
}  // namespace rb
