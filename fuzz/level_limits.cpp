// Builds levels that keep within what a level may hold, from the fuzzer's bytes: as many objects
// as the bytes ask for, up to the limits, with every kind of body, shape and component at any
// place. Whatever the reader accepts must build and fly half a second of frames with the engines
// firing without a crash, a hang or a read out of bounds; nothing within the limits may be refused
// for anything but an overlap at the start. Half a second, as the flight is most of an input's
// cost and these levels are large; the level file target flies its smaller levels for four.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content.hpp"
#include "content/level_file.hpp"
#include "fuzz/fly_layout.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace {

using nlohmann::json;

// Both coordinates are drawn independently, so the point lies anywhere in a square reaching
// `reach` to each side of the origin, corners included.
json Point(FuzzedDataProvider& in, float reach) {
    return json::array({in.ConsumeFloatingPointInRange(-reach, reach), in.ConsumeFloatingPointInRange(-reach, reach)});
}

// `chainPoints` is the running total for the whole level, shared by all its chains. A chain adds
// the count it drew, even if it ends with fewer points, so the total can run high but never low.
json Shape(FuzzedDataProvider& in, std::size_t& chainPoints) {
    json shape{{"density", in.ConsumeFloatingPointInRange(0.0f, 100.0f)},
               {"friction", in.ConsumeFloatingPointInRange(0.0f, 10.0f)},
               {"restitution", in.ConsumeFloatingPointInRange(0.0f, 1.0f)}};
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            shape["type"] = "box";
            shape["size"] = {in.ConsumeFloatingPointInRange(0.05f, 20.0f),
                             in.ConsumeFloatingPointInRange(0.05f, 20.0f)};
            shape["offset"] = Point(in, 5.0f);
            shape["angle"] = in.ConsumeFloatingPointInRange(-360.0f, 360.0f);
            break;
        case 1:
            shape["type"] = "circle";
            shape["radius"] = in.ConsumeFloatingPointInRange(0.05f, 10.0f);
            shape["offset"] = Point(in, 5.0f);
            break;
        case 2: {
            // A regular polygon, so it is convex whatever the bytes.
            shape["type"] = "polygon";
            const int corners = in.ConsumeIntegralInRange(3, 8);
            const float radius = in.ConsumeFloatingPointInRange(0.1f, 10.0f);
            for (int i = 0; i < corners; ++i) {
                // Equal steps round a full turn: four corners at radius 1 give (1, 0), (0, 1),
                // (-1, 0) and (0, -1), counter-clockwise. The first push_back turns the still null
                // "points" into an array.
                const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
                shape["points"].push_back({radius * std::cos(angle), radius * std::sin(angle)});
            }
            break;
        }
        default: {
            // Steps to the right, so no two points lie too close.
            shape["type"] = "chain";
            // Needs at least two points of room left, which the loop in Level checks before each
            // call; with less, the range below would have its minimum above its maximum.
            const std::size_t room = rb::LevelLimits::kChainPoints - chainPoints;
            const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(2, std::min<std::size_t>(256, room));
            chainPoints += count;
            float x = in.ConsumeFloatingPointInRange(-200.0f, 0.0f);
            for (std::size_t i = 0; i < count; ++i) {
                shape["points"].push_back({x, in.ConsumeFloatingPointInRange(-50.0f, 50.0f)});
                // Stops at the right edge instead of storing the clamped point, so neighbours stay
                // at least one full step apart. Starting at 0 with steps of 5, a chain that drew
                // 256 points stores 40 of them, from 0 to 195.
                x = std::min(200.0f, x + in.ConsumeFloatingPointInRange(0.1f, 5.0f));
                if (x >= 200.0f) break;
            }
            if (shape["points"].size() < 2) shape["points"].push_back({-200.0f, 0.0f});
            // A closed chain needs three points; with two, the drawn choice is overruled.
            shape["loop"] = in.ConsumeBool() && shape["points"].size() >= 3;
            break;
        }
    }
    return shape;
}

// Builds the level object by object, keeping a tally for each limit and checking it before adding
// what counts against it. The result is therefore within the limits whatever the bytes say, and a
// refusal by the reader is a finding.
json Level(FuzzedDataProvider& in) {
    json level{{"rocket", {{"position", Point(in, 40.0f)}, {"fuel", in.ConsumeIntegralInRange(1, 1000000)}}},
               {"objects", json::array()}};
    std::size_t shapes = 0;
    std::size_t moving = 0;
    std::size_t chainPoints = 0;
    std::size_t joints = 0;
    std::size_t spawners = 0;
    const std::size_t objects = in.ConsumeIntegralInRange<std::size_t>(0, rb::LevelLimits::kObjects);
    // Once the bytes run out, each draw returns the low end of its range, so going on would only
    // add identical objects. The level then ends with fewer objects than were drawn.
    for (std::size_t i = 0; i < objects && in.remaining_bytes() > 0; ++i) {
        json object{{"name", "o" + std::to_string(i)},
                    {"position", Point(in, 200.0f)},
                    {"rotation", in.ConsumeFloatingPointInRange(-360.0f, 360.0f)}};
        const char* tags[] = {"", "Platform", "Rock", "Ground"};
        object["tag"] = tags[in.ConsumeIntegralInRange(0, 3)];
        // At most three shapes per object, and fewer when the level is nearly full: with two left
        // under the limit, the range is 0..2.
        const std::size_t shapeCount =
            in.ConsumeIntegralInRange<std::size_t>(0, std::min<std::size_t>(3, rb::LevelLimits::kShapes - shapes));
        bool hasChain = false;
        // Shape may turn out to be a chain, which takes at least two points, so no shape of any
        // kind is drawn once fewer than two are left.
        for (std::size_t s = 0; s < shapeCount && chainPoints + 2 <= rb::LevelLimits::kChainPoints; ++s) {
            object["shapes"].push_back(Shape(in, chainPoints));
            hasChain = hasChain || object["shapes"].back()["type"] == "chain";
        }
        // Counts the shapes made, not the number drawn, since the loop above can stop early.
        shapes += object.contains("shapes") ? object["shapes"].size() : 0;
        // Only an object with shapes and no chain may get a body. Objects left without one do not
        // count as moving.
        const bool canMove = object.contains("shapes") && !hasChain && moving < rb::LevelLimits::kMovingBodies;
        if (canMove && in.ConsumeBool()) {
            ++moving;
            object["body"] = in.ConsumeBool() ? "dynamic" : "kinematic";
            // About one dynamic body in eight is joined to the rocket while joints remain. Its
            // position is drawn again, within 3 instead of 200, and replaces the first one.
            if (object["body"] == "dynamic" && joints < rb::LevelLimits::kJoints &&
                in.ConsumeIntegralInRange(0, 7) == 0) {
                ++joints;
                object["attachTo"] = "Rocket";
                object["position"] = Point(in, 3.0f);
                if (in.ConsumeBool()) object["components"]["Box"] = json::object();
            }
        }
        // At most one component comes from this draw, beside a possible "Box" from above. Values 5
        // to 7 add none, and neither do 0 and 1 on an object without shapes.
        switch (in.ConsumeIntegralInRange(0, 7)) {
            case 0:
                if (!object.contains("shapes")) break;
                object["components"]["PlatformLinMovement"] = {
                    {"amplitude", in.ConsumeFloatingPointInRange(-50.0f, 50.0f)},
                    {"moveHori", in.ConsumeBool()},
                    {"speed", in.ConsumeFloatingPointInRange(-1.0f, 1.0f)}};
                break;
            case 1:
                if (!object.contains("shapes")) break;
                object["components"]["PlatformRotMovement"] = {
                    {"amplitude", in.ConsumeFloatingPointInRange(-180.0f, 180.0f)},
                    {"speed", in.ConsumeFloatingPointInRange(-1.0f, 1.0f)}};
                break;
            case 2:
                // With the spawner limit reached, the object simply goes without the component.
                if (spawners == rb::LevelLimits::kMeteoritSpawners) break;
                ++spawners;
                object["components"]["MeteoritSpawner"] = {{"spawnTime", in.ConsumeFloatingPointInRange(0.1f, 60.0f)}};
                break;
            case 3: object["components"]["BlackHoleCollision"] = json::object(); break;
            case 4: object["components"]["WallCollision"] = json::object(); break;
            default: break;
        }
        level["objects"].push_back(std::move(object));
    }
    return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static rb::LogCapture quiet;
    static rb::Engine engine(rb::EngineConfig{std::filesystem::temp_directory_path() / "retroburn-fuzz-limits"});
    // A static initializer runs once per process, so the content is registered for the first input
    // only, and later inputs reuse the same engine.
    static const bool registered = [] {
        rb::RegisterContent(engine);
        return true;
    }();
    (void)registered;

    FuzzedDataProvider in(bytes, size);
    // The level goes through text and the real reader rather than straight into a layout, so
    // parsing and its checks are exercised too.
    const std::string text = Level(in).dump();
    std::string error;
    const auto layout = rb::ParseLevel(text, "fuzz.json", error);
    if (!layout) {
        // Places are drawn without regard to each other, so moving shapes can overlap at the
        // start; that is the one refusal the generator cannot rule out.
        if (error.find("overlaps of moving shapes at the start") == std::string::npos) {
            std::fprintf(stderr, "a level within the limits was refused: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    // Of the 30 frames, the main engine fires in 0 to 14, the left thruster in 10 to 19 and the
    // right one in 20 to 29.
    FlyLayout(engine, *layout, 30);
    quiet.Clear();
    return 0;
}
