/*
 * Feeds level texts to ParseLevel and checks both outcomes: a refused text must leave a message
 * with the file, the place and the problem, an accepted one a layout that holds what the text
 * said. Small levels are written out as raw JSON, while large or repetitive ones are built with
 * nlohmann::json and dumped to text. Two tests go on to hand the layout to BuildLayout inside a
 * registered scene, run frames on a test engine and look at the objects that result. The last test
 * reads the level files in the asset folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content.hpp"
#include "content/level_file.hpp"
#include "content/levels.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Expects the text to be refused and returns the message. The file name is fixed, so every
// expected message that goes through here starts with moon/level07.json. The check is an EXPECT
// because ASSERT returns from the function without a value, which a function returning a string
// cannot do.
std::string Error(const std::string& text) {
    std::string error;
    EXPECT_FALSE(ParseLevel(text, "moon/level07.json", error)) << text;
    return error;
}

// A level with one object, the text of which is given.
std::string WithObject(const std::string& object) {
    // The rocket is there because a level without one is refused before its objects matter, as the
    // case with the text {} shows.
    return R"({"rocket": {"position": [0, 10]}, "objects": [)" + object + "]}";
}

TEST(LevelFile, BadFilesNameTheFileThePlaceAndTheProblem) {
    // Lines and columns count from 1: in the first text the stray brace is the 13th character of
    // the second line. Places inside the level are paths with indices from 0, such as
    // objects[0].shapes[0].size[0]. The polygon refused as not convex turns left at [2, 0] and
    // then right at [1, 0.2], which is a dent; the one with [0, 0], [1, 0], [2, 0] does not turn
    // at its middle point, so that point is named.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"rocket\": {\"position\": [0, 10]},\n\"objects\": [}",
         "moon/level07.json: line 2, column 13: not valid JSON"},
        {"", "moon/level07.json: line 1, column 1: not valid JSON"},
        {R"({"rocket": {"position": [1e999, 0]}})",
         "moon/level07.json: not valid JSON ([json.exception.out_of_range.406] number overflow"},
        {"[1, 2]", "moon/level07.json: the level: must be an object, not an array"},
        {"{}", "moon/level07.json: the level: needs the field \"rocket\""},
        {R"({"rocket": {"position": [0, 10]}, "lives": 3})", "moon/level07.json: lives: unknown field"},
        {R"({"rocket": {"position": [0, 10], "fuel": "lots"}})",
         "moon/level07.json: rocket.fuel: must be a whole number, not a string"},
        {R"({"rocket": {"position": [0, 10], "fuel": 0}})",
         "moon/level07.json: rocket.fuel: must be between 1 and 1000000, not 0"},
        {R"({"rocket": {"position": [0, 10], "fuel": 2.5}})",
         "moon/level07.json: rocket.fuel: must be a whole number, not 2.5"},
        {R"({"rocket": {"position": [0]}})", "moon/level07.json: rocket.position: must be [x, y]"},
        {R"({"rocket": {"position": [0, "up"]}})",
         "moon/level07.json: rocket.position[1]: must be a number, not a string"},
        {R"({"rocket": {"position": [0, 10], "engineForce": [-1, 5]}})",
         "moon/level07.json: rocket.engineForce: must not be negative"},
        {WithObject(R"({"tag": "Wall"})"), "moon/level07.json: objects[0]: needs the field \"name\""},
        {WithObject(R"({"name": "A", "colour": "red"})"), "moon/level07.json: objects[0].colour: unknown field"},
        {WithObject(R"({"name": "A/B"})"), "moon/level07.json: objects[0].name: must be a non-empty name without '/'"},
        {WithObject(R"({"name": "A", "components": {"WallCollision": {"speed": 2}}})"),
         "moon/level07.json: objects[0].components.WallCollision.speed: unknown field"},
        {WithObject(R"({"name": "A", "components": {"Laser": {}}})"),
         "moon/level07.json: objects[0].components.Laser: unknown component (known: PlatformLinMovement, "
         "PlatformRotMovement, MeteoritSpawner, BlackHoleCollision, WallCollision, Box)"},
        {WithObject(R"({"name": "A", "components": {"MeteoritSpawner": {"rate": 2}}})"),
         "moon/level07.json: objects[0].components.MeteoritSpawner.rate: unknown field"},
        {WithObject(R"({"name": "A", "components": {"MeteoritSpawner": {"spawnTime": 0}}})"),
         "moon/level07.json: objects[0].components.MeteoritSpawner.spawnTime: must be between 0.1 and 60, not 0"},
        {WithObject(R"({"name": "A", "components": {"MeteoritSpawner": {"leftEdge": 5, "rightEdge": -5}}})"),
         "moon/level07.json: objects[0].components.MeteoritSpawner.leftEdge: must not lie right of \"rightEdge\""},
        {WithObject(R"({"name": "A", "components": {"PlatformLinMovement": {"moveHori": 1}}})"),
         "moon/level07.json: objects[0].components.PlatformLinMovement.moveHori: must be true or false, not a number"},
        {WithObject(R"({"name": "A", "components": {"PlatformRotMovement": {}}})"),
         "moon/level07.json: objects[0].components: a moving platform needs shapes"},
        {WithObject(R"({"name": "A", "body": "floating", "shapes": [{"type": "circle", "radius": 1}]})"),
         "moon/level07.json: objects[0].body: must be \"static\", \"kinematic\" or \"dynamic\", not \"floating\""},
        {WithObject(R"({"name": "A", "shapes": [{"type": "circle", "radius": -1}]})"),
         "moon/level07.json: objects[0].shapes[0].radius: must be between 0.05 and 50, not -1"},
        {WithObject(R"({"name": "A", "shapes": [{"type": "circle", "radius": 1, "size": [1, 1]}]})"),
         "moon/level07.json: objects[0].shapes[0].size: unknown field for a circle"},
        {WithObject(R"({"name": "A", "shapes": [{"type": "star"}]})"),
         "moon/level07.json: objects[0].shapes[0].type: must be \"box\", \"circle\", \"polygon\" or \"chain\", not "
         "\"star\""},
        {WithObject(R"({"name": "A", "shapes": [{"type": "box", "size": [0, 1]}]})"),
         "moon/level07.json: objects[0].shapes[0].size[0]: must be between 0.05 and 200, not 0"},
        {WithObject(R"({"name": "A", "shapes": [{"type": "polygon", "points": [[0, 0], [1, 0]]}]})"),
         "moon/level07.json: objects[0].shapes[0].points: must have 3 to 8 points, not 2"},
        {WithObject(
             R"({"name": "A", "shapes": [{"type": "polygon", "points": [[0, 0], [2, 0], [1, 0.2], [2, 2], [0, 2]]}]})"),
         "moon/level07.json: objects[0].shapes[0].points: must be convex"},
        {WithObject(R"({"name": "A", "shapes": [{"type": "polygon", "points": [[0, 0], [1, 0], [2, 0]]}]})"),
         "moon/level07.json: objects[0].shapes[0].points[1]: lies on a straight line with its neighbours"},
        {WithObject(R"({"name": "A", "shapes": [{"type": "chain", "points": [[0, 0], [0, 0.001]]}]})"),
         "moon/level07.json: objects[0].shapes[0].points[1]: lies too close to the point before it"},
        {WithObject(R"({"name": "A", "shapes": [{"type": "box", "size": [1, 1], "restitution": 2}]})"),
         "moon/level07.json: objects[0].shapes[0].restitution: must be between 0 and 1, not 2"},
        {WithObject(
             R"({"name": "A", "attachTo": "Platform", "body": "dynamic", "shapes": [{"type": "circle", "radius": 1}]})"),
         "moon/level07.json: objects[0].attachTo: can only be \"Rocket\""},
        {WithObject(R"({"name": "A", "position": [1e9, 0]})"),
         "moon/level07.json: objects[0].position[0]: must be between -200 and 200, not 1000000000.0"},
        {R"({"rocket": {"position": [0, 10]}, "waypoints": []})",
         "moon/level07.json: waypoints: must have 1 to 64 points, not 0"},
    };
    for (const auto& [text, message] : cases) {
        const std::string error = Error(text);
        // Only the start of the message is compared, so a row may stop early. The row for 1e999
        // does so, leaving the rest of the JSON library's own wording open.
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
}

// docs/levels.md gives the limits as the values a file may hold; each limit itself must pass,
// although 0.05 or 0.1 as a 32-bit float is not the same number as the decimal.
// Levels of thousands of boxes once took gigabytes and minutes a flight: what a level may hold is
// bounded, each bound reached is accepted, and one more is refused with a line naming the bound.
TEST(LevelFile, WhatALevelMayHoldIsBounded) {
    using nlohmann::json;
    // Objects apart from each other on a grid, so that only the overlap case overlaps.
    const auto apart = [](std::size_t i) { return json::array({-150.0 + 15.0 * (i % 20), -150.0 + 15.0 * (i / 20)}); };
    // A box of 0.5 by 0.5 with a body of the given kind. json::array is written out for the shapes
    // so that the single shape stays a list with one entry.
    const auto box = [](const json& at, const char* body) {
        return json{{"name", "b"},
                    {"position", at},
                    {"body", body},
                    {"shapes", json::array({{{"type", "box"}, {"size", {0.5, 0.5}}}})}};
    };
    struct Case {
        const char* what;
        // The largest count that `objects` may be called with. For overlaps it is the number of
        // boxes in the pile, not of overlaps: 20 boxes make 190 pairs and 21 make 210, so the
        // limit of 200 lies between two counts.
        std::size_t limit;
        std::function<json(std::size_t count)> objects;  // a level's objects holding `count` of it
        // The start of the message expected for one more than the limit, without the file name.
        std::string said;
    };
    const Case cases[] = {
        {"objects", LevelLimits::kObjects,
         [&](std::size_t n) {
             json all = json::array();
             // Static boxes, since more than 100 moving ones would break another limit first. The
             // grid has 20 to a row, 15 apart, so box 200, the one too many, starts an eleventh
             // row at (-150, 0).
             for (std::size_t i = 0; i < n; ++i) all.push_back(box(apart(i), "static"));
             return all;
         },
         "objects: holds 201 objects; a level may hold at most 200 (docs/levels.md)"},
        {"shapes", LevelLimits::kShapes,
         [&](std::size_t n) {
             json all = json::array();
             // Ten shapes go on each object, so that 401 shapes need only 41 objects and stay well
             // under the limit of 200 objects. The last object then carries a single shape.
             for (std::size_t i = 0; i < n; i += 10) {
                 json object = box(apart(i / 10), "static");
                 // The first shape came with the box, so k starts at 1. It is also the offset, and
                 // boxes 0.5 wide set 1 apart leave a gap between them.
                 for (std::size_t k = 1; k < std::min<std::size_t>(10, n - i); ++k) {
                     object["shapes"].push_back({{"type", "box"}, {"size", {0.5, 0.5}}, {"offset", {k, 0}}});
                 }
                 all.push_back(object);
             }
             return all;
         },
         "the level: holds 401 shapes; a level may hold at most 400"},
        {"moving objects", LevelLimits::kMovingBodies,
         [&](std::size_t n) {
             json all = json::array();
             // Dynamic and kinematic bodies take turns to show that both count as moving: 101
             // objects are 51 dynamic and 50 kinematic ones.
             for (std::size_t i = 0; i < n; ++i) all.push_back(box(apart(i), i % 2 == 0 ? "dynamic" : "kinematic"));
             return all;
         },
         "the level: holds 101 moving objects; a level may hold at most 100"},
        // Beside a box and a circle, which hold no chain points.
        {"chain points", LevelLimits::kChainPoints,
         [&](std::size_t n) {
             json all = json::array({box(apart(0), "static"),
                                     {{"name", "r"},
                                      {"position", apart(1)},
                                      {"shapes", json::array({{{"type", "circle"}, {"radius", 1}}})}}});
             // The points are split into chains of up to 200: 1025 make five full chains and one
             // of 25. A limit that left a remainder of one would produce a chain with a single
             // point, so look here when changing it.
             for (std::size_t i = 0; i < n; i += 200) {
                 json points = json::array();
                 for (std::size_t k = 0; k < std::min<std::size_t>(200, n - i); ++k)
                     points.push_back({-100.0 + 0.5 * k, -190.0 + 5.0 * (i / 200)});
                 all.push_back({{"name", "c"}, {"shapes", json::array({{{"type", "chain"}, {"points", points}}})}});
             }
             return all;
         },
         "the level: holds 1025 chain points; a level may hold at most 1024"},
        {"joints", LevelLimits::kJoints,
         [&](std::size_t n) {
             json all = json::array();
             for (std::size_t i = 0; i < n; ++i) {
                 // Nine boxes 5 apart stand at x -40 to 0, clear of one another, so the attached
                 // objects alone go over a limit.
                 json attached = box(json::array({-40.0 + 5.0 * i, 50.0}), "dynamic");
                 attached["attachTo"] = "Rocket";
                 all.push_back(attached);
             }
             return all;
         },
         "the level: holds 9 objects attached to the rocket; a level may hold at most 8"},
        {"meteorite spawners", LevelLimits::kMeteoritSpawners,
         [&](std::size_t n) {
             json all = json::array();
             // The component is given an empty object, which also shows that a spawner is accepted
             // with all its settings left out.
             for (std::size_t i = 0; i < n; ++i)
                 all.push_back({{"name", "m"}, {"components", {{"MeteoritSpawner", json::object()}}}});
             return all;
         },
         "the level: holds 2 meteorite spawners; a level may hold at most 1"},
        // A pile of boxes in one spot: every pair overlaps, n (n - 1) / 2 of them; 20 make 190.
        {"overlaps", 20,
         [&](std::size_t n) {
             json all = json::array();
             // Every box is dynamic and in the same spot, so each pair counts. The height of 30
             // keeps the pile away from the rocket at [0, 10].
             for (std::size_t i = 0; i < n; ++i) all.push_back(box(json::array({0.0, 30.0}), "dynamic"));
             return all;
         },
         "the level: holds 210 overlaps of moving shapes at the start; a level may hold at most 200"},
    };
    for (const Case& c : cases) {
        // Each case runs twice, at the limit and one above it. Testing only the refusal would also
        // pass if the limit were enforced too early.
        for (const std::size_t count : {c.limit, c.limit + 1}) {
            const json level{{"rocket", {{"position", {0, 10}}}}, {"objects", c.objects(count)}};
            std::string error;
            const bool read = ParseLevel(level.dump(), "moon/level07.json", error).has_value();
            EXPECT_EQ(read, count == c.limit) << c.what << " " << count << ": " << error;
            if (count > c.limit) {
                // Finding the text at position 0 makes it a prefix, so a row may leave out the
                // closing pointer to the document.
                EXPECT_EQ(error.find("moon/level07.json: " + c.said), 0u) << c.what << ": " << error;
            }
        }
    }
}

// The nearest 32-bit float to 0.05 is about 0.0500000007, a little above the decimal. A file's
// 0.05 held as a double and compared with that float would be below the limit and refused, so the
// comparison has to treat both alike. The upper limits and the whole-number limits of the fuel are
// tried as well.
TEST(LevelFile, TheDocumentedLimitsThemselvesAreAccepted) {
    const std::vector<std::string> accepted{
        WithObject(R"({"name": "A", "shapes": [{"type": "box", "size": [0.05, 200]}]})"),
        WithObject(R"({"name": "A", "shapes": [{"type": "circle", "radius": 0.05}]})"),
        WithObject(R"({"name": "A", "shapes": [{"type": "circle", "radius": 50}]})"),
        WithObject(R"({"name": "A", "components": {"MeteoritSpawner": {"spawnTime": 0.1}}})"),
        WithObject(R"({"name": "A", "components": {"MeteoritSpawner": {"spawnTime": 60}}})"),
        WithObject(R"({"name": "A", "position": [-200, 200]})"),
        R"({"rocket": {"position": [0, 10], "fuel": 1000000}})",
        R"({"rocket": {"position": [0, 10], "fuel": 1}})",
    };
    for (const std::string& text : accepted) {
        std::string error;
        EXPECT_TRUE(ParseLevel(text, "moon/level07.json", error)) << error;
    }
    EXPECT_EQ(Error(WithObject(R"({"name": "A", "shapes": [{"type": "circle", "radius": 0.049}]})")),
              "moon/level07.json: objects[0].shapes[0].radius: must be between 0.05 and 50, not 0.049");
    // 1e39 is beyond the largest 32-bit float, about 3.4e38. The message still has to give the
    // number as written and not infinity, so it must be checked and reported before it is
    // narrowed.
    EXPECT_EQ(Error(WithObject(R"({"name": "A", "shapes": [{"type": "circle", "radius": 1e39}]})")),
              "moon/level07.json: objects[0].shapes[0].radius: must be between 0.05 and 50, not 1e+39");
}

// Found by the level-limit fuzz target: a tiny box attached to the rocket far from it, within
// every limit, makes the joint diverge. The bodies it flings out leave the world, and no pose of
// the level ever becomes a number that is not finite (which made the frames after cost 300 ms).
TEST(LevelFile, ABodyFlungOutByADivergingJointLeavesEveryPoseFinite) {
    std::string error;
    // Speck's two boxes have the smallest side allowed, 0.05, and lie only 0.00015 apart, 5 units
    // off their object's middle on both axes. The second has density 0, so the whole mass is that
    // of the first: 18 times 0.0025, or 0.045. The parser has to accept all this, since the test
    // is about what happens afterwards.
    const auto layout = ParseLevel(R"({"rocket": {"position": [-25.6, 40]}, "objects": [
        {"name": "Speck", "attachTo": "Rocket", "body": "dynamic", "position": [-3, -3],
         "shapes": [{"type": "box", "size": [0.05, 0.05], "offset": [-5, -5], "density": 18},
                    {"type": "box", "size": [0.05, 0.05], "offset": [-5, -4.99985], "density": 0}]},
        {"name": "Lift", "components": {"PlatformLinMovement": {"amplitude": -50, "speed": -1}},
         "shapes": [{"type": "chain", "points": [[-199, -50], [-100, -49], [0, -50], [100, -49], [199, -50]]}]}]})",
                                   "moon/level07.json", error);
    ASSERT_TRUE(layout) << error;
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    // The content has to be registered before the scene loads: without it no rocket is built, and
    // Speck would have nothing to be joined to.
    RegisterContent(*engine);
    // The scene's builder keeps a reference to the layout, which therefore has to live as long as
    // the engine may load the scene. It is declared before the engine and so outlives it.
    engine->RegisterScene("Level", [&layout](Scene& scene) { BuildLayout(*layout, scene.CreateObject("Layout")); });
    // Capturing starts before the scene loads, so that the warning is caught in whichever frame it
    // is logged.
    LogCapture log;
    engine->LoadScene("Level");
    engine->input.Script(Action::MainEngine, true);
    engine.Frames(30);
    // This shows that the joint really did diverge. Without it, the loop below would also pass on
    // a level that stayed calm and proved nothing.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "was flung out of the world"));
    for (const Rigidbody2D* body : engine->ActiveScene().Root().GetComponentsInChildren<Rigidbody2D>(true)) {
        // Position and rotation are both tested, since a value that is not finite in either would
        // spoil the pose.
        const Vec3 at = body->Object().Position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(body->Object().Rotation()))
            << body->Object().name;
    }
}

TEST(LevelFile, ReadsEveryPartOfALevel) {
    std::string error;
    // Fields that are not compared below, such as startSpeed, friction and amplitude, are still
    // tested for their names, because an unknown field is refused. The middle object has an empty
    // Box component, which has to count as present.
    const auto layout = ParseLevel(R"({
        "rocket": {"position": [-3, 9], "rotation": 10, "startSpeed": [1, -2], "startRotSpeed": 0.5, "fuel": 800, "engineForce": [3, 7]},
        "objects": [
          {"name": "Platform", "tag": "Platform", "position": [4, 2.5], "rotation": -5, "body": "kinematic",
           "shapes": [{"type": "box", "size": [5, 0.6], "offset": [0, 0.1], "angle": 3, "friction": 0.8}],
           "components": {"PlatformLinMovement": {"amplitude": 1.5, "moveHori": false, "speed": 0.02}}},
          {"name": "Box", "attachTo": "Rocket", "body": "dynamic", "position": [0, -2],
           "shapes": [{"type": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "density": 0.5}], "components": {"Box": {}}},
          {"name": "Hill", "shapes": [{"type": "chain", "points": [[-5, 2], [0, 4], [5, 2]], "loop": true}]}
        ],
        "waypoints": [[0, 12], [4, 12]]})",
                                   "test", error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->rocket.position, (Vec2{-3.0f, 9.0f}));
    EXPECT_EQ(layout->rocket.fuel, 800);
    EXPECT_EQ(layout->rocket.engineForce, (Vec2{3.0f, 7.0f}));
    // This stops the test if an object is missing, because the lines below index the list
    // directly.
    ASSERT_EQ(layout->objects.size(), 3u);
    const LevelObject& platform = layout->objects[0];
    EXPECT_EQ(platform.body, BodyType::Kinematic);
    EXPECT_FLOAT_EQ(platform.shapes[0].angle, 3.0f);
    ASSERT_TRUE(platform.platformLinMovement);
    EXPECT_FALSE(platform.platformLinMovement->moveHori);
    EXPECT_TRUE(layout->objects[1].attachToRocket);
    EXPECT_TRUE(layout->objects[1].box);
    EXPECT_TRUE(layout->objects[2].shapes[0].loop);
    EXPECT_EQ(layout->waypoints.size(), 2u);
}

// The start's overlaps count pairs of shapes whose bounds cross, a chain edge by edge: a pile of
// 21 moving boxes (210 pairs) goes over the limit, and the count named tells what the one more
// object added.
TEST(LevelFile, StartOverlapsCountCrossingBoundsEdgeByEdge) {
    using nlohmann::json;
    // The sides of 0.5 give edges a quarter from the middle. Halves and quarters are exact in
    // binary, so the boxes that only touch the pile share its edge exactly, with no rounding to
    // make a gap or an overlap.
    const auto box = [](double x, double y, const char* body) {
        return json{{"name", "b"},
                    {"position", {x, y}},
                    {"body", body},
                    {"shapes", json::array({{{"type", "box"}, {"size", {0.5, 0.5}}}})}};
    };
    const auto chain = [](const json& points, bool loop) {
        return json{{"name", "c"}, {"shapes", json::array({{{"type", "chain"}, {"points", points}, {"loop", loop}}})}};
    };
    // The pile fills x -0.25..0.25 and y 29.75..30.25.
    const json hook = json::array({{0.1, 29}, {3, 29}, {3, 31}});
    const struct {
        const char* what;
        json added;
        int overlaps;
    } cases[] = {
        {"a box resting on the pile only touches it", box(0.0, 30.5, "static"), 210},
        {"a box under the pile only touches it", box(0.0, 29.5, "static"), 210},
        {"a box right of the pile only touches it", box(0.5, 30.0, "static"), 210},
        {"a box left of the pile only touches it", box(-0.5, 30.0, "static"), 210},
        {"a box in the pile crosses every box of it", box(0.1, 30.1, "static"), 231},
        {"an open chain has no edge back to its first point", chain(hook, false), 210},
        {"a loop's closing edge crosses the pile", chain(hook, true), 231},
        {"a flat edge through the pile crosses it", chain(json::array({{-1, 30}, {1, 30}}), false), 231},
    };
    for (const auto& c : cases) {
        json objects = json::array();
        // The pile alone is over the limit of 200, so every row is refused and its count can be
        // read from the message. A pile of 20 would give 190 and no message in the rows that only
        // touch.
        for (int i = 0; i < 21; ++i) objects.push_back(box(0.0, 30.0, "dynamic"));
        objects.push_back(c.added);
        const json level{{"rocket", {{"position", {0, 10}}}}, {"objects", objects}};
        std::string error;
        EXPECT_FALSE(ParseLevel(level.dump(), "test", error)) << c.what;
        // Here the whole message is compared, with the file name and the closing pointer to the
        // document.
        EXPECT_EQ(error, "test: the level: holds " + std::to_string(c.overlaps) +
                             " overlaps of moving shapes at the start; a level may hold at most 200 (docs/levels.md)")
            << c.what;
    }
}

// Without the game's content (no rocket to build, as in the fuzz targets) a layout still builds
// every object that the rocket does not carry, wherever the carried ones stand in the list.
TEST(LevelFile, WithoutARocketEveryObjectButTheCarriedOnesIsBuilt) {
    std::string error;
    // One carried object opens the list and the other stands between two that are built, so
    // skipping a carried object must neither end the loop nor swallow the one after it.
    const auto layout = ParseLevel(R"({"rocket": {"position": [0, 10]}, "objects": [
          {"name": "Box", "attachTo": "Rocket", "body": "dynamic", "position": [0, -2], "shapes": [{"type": "box", "size": [1, 1]}]},
          {"name": "Ground", "shapes": [{"type": "chain", "points": [[-50, 2], [50, 2]]}]},
          {"name": "Crate", "attachTo": "Rocket", "body": "dynamic", "position": [0, -3], "shapes": [{"type": "circle", "radius": 0.3}]},
          {"name": "Platform", "tag": "Platform", "position": [0, 2.3], "shapes": [{"type": "box", "size": [5, 0.6]}]}]})",
                                   "test", error);
    ASSERT_TRUE(layout) << error;
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    // RegisterContent is not called here, and that is what leaves the scene without a rocket.
    engine->RegisterScene("Bare", [&layout](Scene& scene) { BuildLayout(*layout, scene.CreateObject("Layout")); });
    engine->LoadScene("Bare");
    engine.Frames(1);
    const GameObject* root = engine->ActiveScene().Root().Find("Layout");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> built;
    for (const auto& child : root->Children()) built.push_back(child->name);
    // The exact list also pins the order of the file and that nothing else is put under the
    // layout's object.
    EXPECT_EQ(built, (std::vector<std::string>{"Ground", "Platform"}));
}

// The shipped levels: every one reads, and together they use every hazard.
TEST(LevelFile, ShippedLevelsReadAndUseEveryHazard) {
    std::set<std::string> used;
    int count = 0;
    for (const Stage stage : kStagesWithLevels) {
        // Numbers without a file are skipped, so a stage may have fewer levels or gaps. A level
        // numbered 40 or higher would not be looked at.
        for (int i = 0; i < 40; ++i) {
            const auto path = AssetDir() / LevelFileName(stage, i);
            if (!std::filesystem::exists(path)) continue;
            ++count;
            std::string error;
            const auto text = ReadWholeFile(path, error);
            ASSERT_TRUE(text) << path;
            const auto layout = ParseLevel(*text, LevelFileName(stage, i), error);
            // The file's own name was passed to the parser, so the message printed here says which
            // level fails. The test stops at the first one.
            ASSERT_TRUE(layout) << error;
            for (const LevelObject& o : layout->objects) {
                if (o.platformLinMovement) used.insert("sliding platform");
                if (o.platformRotMovement) used.insert("swinging platform");
                if (o.meteoritSpawner) used.insert("meteorite shower");
                if (o.blackHoleCollision) used.insert("black hole");
                if (o.wallCollision) used.insert("deadly wall");
                if (o.box) used.insert("box");
            }
        }
    }
    // Missing files are skipped without a word above, so this lower bound keeps an empty or
    // misplaced asset folder from passing.
    EXPECT_GE(count, 12);
    // Six different names can be inserted above, so a size of 6 means that each hazard occurs in
    // at least one level. A new hazard needs its own line there and a higher number here.
    EXPECT_EQ(used.size(), 6u);
}

}  // namespace
}  // namespace rb
