/*
 * Turns the JSON text of a level into a LevelLayout and that layout into game objects below a
 * root. The readers check each value while converting it and hand down a place such as
 * objects[2].shapes[0].radius; the first problem throws a LevelError, which ParseLevel turns into
 * its error text. Totals over the whole level are checked once everything has been read.
 * BuildLayout repeats none of these checks and relies on them, so a layout should pass through
 * ParseLevel first. LoadLevelInto joins the two and builds nothing until the full text has been
 * accepted, so a refused level leaves no half-built objects behind.
 */
#include "content/level_file.hpp"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "content/autopilot_route.hpp"
#include "content/flight_templates.hpp"
#include "content/help_arrow.hpp"
#include "content/looks.hpp"
#include "flight/black_hole_collision.hpp"
#include "flight/box.hpp"
#include "flight/rocket.hpp"
#include "flight/wall_collision.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/storage/atomic_file.hpp"

namespace rb {

namespace {

using Json = nlohmann::json;

// The playing field with room to spare, world units: nothing of a level lies beyond it.
constexpr float kMaxCoordinate = 200.0f;
// Shapes smaller than this cannot be simulated reliably (Box2D's linear slop is 0.005).
constexpr float kMinShapeSize = 0.05f;
// Per chain. LevelLimits::kChainPoints caps the sum over the level, so four chains of 256 points
// already use up its 1024.
constexpr int kMaxChainPoints = 256;
constexpr int kMaxWaypoints = 64;

// Thrown inside the reader to end the parse; caught in ParseLevel and turned into the error text.
struct LevelError {
    // Path of the offending value from the root of the level, such as objects[2].name.
    std::string place;
    // Completes the sentence that the place begins, so it starts with a verb phrase such as "must
    // be a number" or with "unknown field".
    std::string problem;
};

// Because this never returns, the code after a failed check may take the condition as met;
// Required, for one, dereferences its iterator right after calling it.
[[noreturn]] void Fail(const std::string& place, const std::string& problem) { throw LevelError{place, problem}; }

// Names the kind of a value instead of printing it, so a large array in the wrong spot does not
// flood the message. Integers, unsigned and floating-point values all end in the default branch.
std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}

// Without a precision argument, to_chars writes the fewest digits that read back as the same
// float, so a limit of 0.05f shows as 0.05 and not 0.0500000007. It adds no terminating zero,
// hence the string is built from the two pointers.
std::string Shortest(float v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

// An empty place stands for the root, so its fields are named without a leading dot: "rocket",
// then "rocket.fuel".
std::string At(const std::string& place, const std::string& key) { return place.empty() ? key : place + "." + key; }
std::string At(const std::string& place, std::size_t index) { return place + "[" + std::to_string(index) + "]"; }

// Checks that an object holds only the keys a reader knows.
void OnlyKeys(const Json& object, const std::string& place, std::initializer_list<const char*> known) {
    // Must precede the loop: items() also walks arrays, whose indices would then be reported as
    // unknown fields. The root has an empty place and needs a name of its own in this message.
    if (!object.is_object()) Fail(place.empty() ? "the level" : place, "must be an object, not " + Describe(object));
    for (const auto& [key, value] : object.items()) {
        bool ok = false;
        // Compares the text of the keys, as one side is a std::string. With an empty list every
        // key is refused.
        for (const char* k : known) ok = ok || key == k;
        if (!ok) Fail(At(place, key), "unknown field");
    }
}

// Returns a float within lo and hi, both ends included. Whole numbers are accepted too, so 2 and
// 2.0 read the same.
float Number(const Json& value, const std::string& place, float lo, float hi) {
    if (!value.is_number()) Fail(place, "must be a number, not " + Describe(value));
    // Compared as the 32-bit float the game keeps, the precision the limits are given in: 0.05 in
    // a file is the float nearest 0.05, which is the limit itself.
    const double v = value.get<double>();
    // Tested on the double, because converting a value beyond the float range, such as 1e39, is
    // undefined behaviour in C++. The 0 used in its place on the next line only keeps the
    // conversion defined and is never returned.
    const bool inFloatRange = std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
    const float f = inFloatRange ? static_cast<float>(v) : 0.0f;
    if (!inFloatRange || f < lo || f > hi) {
        Fail(place, "must be between " + Shortest(lo) + " and " + Shortest(hi) + ", not " + value.dump());
    }
    return f;
}

// Goes by how the number is written: 3.0 is stored as floating point and is refused even though
// its value is whole.
int Whole(const Json& value, const std::string& place, int lo, int hi) {
    if (!value.is_number_integer())
        Fail(place, "must be a whole number, not " + (value.is_number() ? value.dump() : Describe(value)));
    // An unsigned value above the long long range wraps to a negative one: 18446744073709551615
    // becomes -1, which a lower limit of 1 refuses. The message still shows the number as written,
    // since it dumps the JSON value.
    const auto v = value.get<long long>();
    if (v < lo || v > hi)
        Fail(place, "must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", not " + value.dump());
    return static_cast<int>(v);
}

// No conversion from numbers: 0 and 1 are refused.
bool Boolean(const Json& value, const std::string& place) {
    if (!value.is_boolean()) Fail(place, "must be true or false, not " + Describe(value));
    return value.get<bool>();
}

// An empty string passes; a caller that needs content checks for it, as ReadObject does for the
// name.
std::string Text(const Json& value, const std::string& place) {
    if (!value.is_string()) Fail(place, "must be a string, not " + Describe(value));
    return value.get<std::string>();
}

// The limit applies to both axes and both signs, so the range is -limit to limit. A value that
// must be positive needs a further check, as engineForce has, or its own reading, as a box's size
// has.
Vec2 Point(const Json& value, const std::string& place, float limit) {
    if (!value.is_array() || value.size() != 2) Fail(place, "must be [x, y]");
    return {Number(value[0], At(place, 0), -limit, limit), Number(value[1], At(place, 1), -limit, limit)};
}

std::vector<Vec2> Points(const Json& value, const std::string& place, std::size_t least, std::size_t most) {
    if (!value.is_array()) Fail(place, "must be an array of [x, y] points, not " + Describe(value));
    // The count is checked before any point is converted; both ends are allowed. CheckConvex and
    // StartBounds index the points without looking at the count and depend on this minimum.
    if (value.size() < least || value.size() > most) {
        Fail(place, "must have " + std::to_string(least) + " to " + std::to_string(most) + " points, not " +
                        std::to_string(value.size()));
    }
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < value.size(); ++i) points.push_back(Point(value[i], At(place, i), kMaxCoordinate));
    return points;
}

// The z part of the 3D cross product: its sign tells to which side b turns from a, and it is 0
// when they are parallel. (1, 0) and (0, 1) give 1.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Box2D needs a convex polygon with some area and no corners closer than its welding distance.
void CheckConvex(const std::vector<Vec2>& p, const std::string& place) {
    const std::size_t n = p.size();
    float sign = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i];
        // The indices wrap, so the last rounds also test the closing edge and the corners at both
        // of its ends. With 4 points, i = 3 looks at points 3, 0 and 1.
        const Vec2 b = p[(i + 1) % n];
        const Vec2 c = p[(i + 2) % n];
        if ((b - a).Length() < kMinShapeSize) Fail(At(place, (i + 1) % n), "lies too close to the point before it");
        // The turn at corner b, scaled by the lengths of both edges. (0,0), (1,0), (2,0) give 0
        // and are refused, while a right angle between two edges of 0.05 gives 0.0025, well above
        // the threshold.
        const float turn = Cross(b - a, c - b);
        if (std::fabs(turn) < 1e-4f) Fail(At(place, (i + 1) % n), "lies on a straight line with its neighbours");
        // Both windings are accepted; what counts is that a corner turns to the same side as the
        // one before it. The initial 0 marks the first corner, which has nothing to be compared
        // with; later values are never 0 because of the check above.
        if (sign != 0.0f && (turn > 0.0f) != (sign > 0.0f)) Fail(place, "must be convex");
        sign = turn;
    }
}

// Calls read only when the key is present, so a missing field keeps the default of the struct
// being filled. A null counts as present and is refused by the reader. The caller must have made
// sure that this is an object, since find on other kinds reports the key as missing.
template <class F>
void Optional(const Json& object, const char* key, F&& read) {
    if (const auto it = object.find(key); it != object.end()) read(*it);
}

// The result refers into the parsed tree and is valid only as long as that tree lives.
const Json& Required(const Json& object, const std::string& place, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) Fail(place, std::string("needs the field \"") + key + "\"");
    return *it;
}

// The type is read first because it decides which other fields are allowed. Fields left out keep
// the defaults of Collider2D::Data.
Collider2D::Data ReadShape(const Json& j, const std::string& place) {
    Collider2D::Data shape;
    if (!j.is_object()) Fail(place, "must be an object, not " + Describe(j));
    const std::string type = Text(Required(j, place, "type"), At(place, "type"));
    // Each branch calls this before reading its own fields, so a misspelt "raduis" is reported as
    // an unknown field and not as a missing "radius".
    const auto common = [&](std::initializer_list<const char*> own) {
        std::vector<const char*> keys{"type", "density", "friction", "restitution"};
        keys.insert(keys.end(), own.begin(), own.end());
        for (const auto& [key, value] : j.items()) {
            bool ok = false;
            for (const char* k : keys) ok = ok || key == k;
            if (!ok) Fail(At(place, key), "unknown field for a " + type);
        }
        Optional(j, "density", [&](const Json& v) { shape.density = Number(v, At(place, "density"), 0.0f, 100.0f); });
        Optional(j, "friction", [&](const Json& v) { shape.friction = Number(v, At(place, "friction"), 0.0f, 10.0f); });
        Optional(j, "restitution",
                 [&](const Json& v) { shape.restitution = Number(v, At(place, "restitution"), 0.0f, 1.0f); });
        // Only boxes and circles list "offset" among their own keys; for a polygon or chain the
        // loop above has already refused it.
        Optional(j, "offset", [&](const Json& v) { shape.offset = Point(v, At(place, "offset"), kMaxCoordinate); });
    };
    // This branch leaves shape.shape alone and so relies on its default being Box, unlike the
    // other three, which set it.
    if (type == "box") {
        common({"size", "offset", "angle"});
        const Json& size = Required(j, place, "size");
        if (!size.is_array() || size.size() != 2) Fail(At(place, "size"), "must be [width, height]");
        // Point does not fit here, as its range reaches below zero; both sides need at least
        // kMinShapeSize.
        shape.size = {Number(size[0], At(At(place, "size"), 0), kMinShapeSize, kMaxCoordinate),
                      Number(size[1], At(At(place, "size"), 1), kMinShapeSize, kMaxCoordinate)};
        Optional(j, "angle", [&](const Json& v) { shape.angle = Number(v, At(place, "angle"), -360.0f, 360.0f); });
    } else if (type == "circle") {
        common({"radius", "offset"});
        shape.shape = ShapeType::Circle;
        shape.radius = Number(Required(j, place, "radius"), At(place, "radius"), kMinShapeSize, 50.0f);
    } else if (type == "polygon") {
        common({"points"});
        shape.shape = ShapeType::Polygon;
        shape.points = Points(Required(j, place, "points"), At(place, "points"), 3, Collider2D::kMaxPolygonPoints);
        // Runs after Points, which guarantees the three or more corners that it indexes.
        CheckConvex(shape.points, At(place, "points"));
    } else if (type == "chain") {
        common({"points", "loop"});
        shape.shape = ShapeType::Chain;
        shape.points = Points(Required(j, place, "points"), At(place, "points"), 2, kMaxChainPoints);
        // Only the spacing of neighbours matters here. Unlike a polygon, a chain may bend to
        // either side and may have several points on one straight line.
        for (std::size_t i = 1; i < shape.points.size(); ++i) {
            if ((shape.points[i] - shape.points[i - 1]).Length() < kMinShapeSize) {
                Fail(At(At(place, "points"), i), "lies too close to the point before it");
            }
        }
        Optional(j, "loop", [&](const Json& v) { shape.loop = Boolean(v, At(place, "loop")); });
    } else {
        Fail(At(place, "type"), "must be \"box\", \"circle\", \"polygon\" or \"chain\", not \"" + type + "\"");
    }
    return shape;
}

// Naming a component is enough to switch it on: an empty object gives it the defaults of its Data.
// Each Data is filled completely before it goes into the object, and BuildLayout later adds the
// components whose optional or flag is set.
void ReadComponents(const Json& j, const std::string& place, LevelObject& object) {
    if (!j.is_object()) Fail(place, "must be an object, not " + Describe(j));
    for (const auto& [name, value] : j.items()) {
        const std::string at = At(place, name);
        if (name == "PlatformLinMovement") {
            OnlyKeys(value, at, {"amplitude", "moveHori", "speed"});
            PlatformLinMovement::Data d;
            Optional(value, "amplitude",
                     [&](const Json& v) { d.amplitude = Number(v, At(at, "amplitude"), -50.0f, 50.0f); });
            Optional(value, "moveHori", [&](const Json& v) { d.moveHori = Boolean(v, At(at, "moveHori")); });
            Optional(value, "speed", [&](const Json& v) { d.speed = Number(v, At(at, "speed"), -1.0f, 1.0f); });
            object.platformLinMovement = d;
        } else if (name == "PlatformRotMovement") {
            OnlyKeys(value, at, {"amplitude", "speed"});
            PlatformRotMovement::Data d;
            Optional(value, "amplitude",
                     [&](const Json& v) { d.amplitude = Number(v, At(at, "amplitude"), -180.0f, 180.0f); });
            Optional(value, "speed", [&](const Json& v) { d.speed = Number(v, At(at, "speed"), -1.0f, 1.0f); });
            object.platformRotMovement = d;
        } else if (name == "MeteoritSpawner") {
            OnlyKeys(value, at, {"spawnTime", "leftEdge", "rightEdge", "height"});
            MeteoritSpawner::Data d;
            Optional(value, "spawnTime",
                     [&](const Json& v) { d.spawnTime = Number(v, At(at, "spawnTime"), 0.1f, 60.0f); });
            Optional(value, "leftEdge", [&](const Json& v) {
                d.leftEdge = Number(v, At(at, "leftEdge"), -kMaxCoordinate, kMaxCoordinate);
            });
            Optional(value, "rightEdge", [&](const Json& v) {
                d.rightEdge = Number(v, At(at, "rightEdge"), -kMaxCoordinate, kMaxCoordinate);
            });
            Optional(value, "height",
                     [&](const Json& v) { d.height = Number(v, At(at, "height"), -kMaxCoordinate, kMaxCoordinate); });
            // Checked after both edges are read, since either may come from the file or from the
            // default: a file that gives only leftEdge is held against the default rightEdge.
            // Equal edges are allowed.
            if (d.leftEdge > d.rightEdge) Fail(At(at, "leftEdge"), "must not lie right of \"rightEdge\"");
            object.meteoritSpawner = d;
        } else if (name == "BlackHoleCollision" || name == "WallCollision" || name == "Box") {
            // These three carry no data, so only an empty object is accepted. The conditional
            // below selects one of the bool members itself, and that member receives the true; the
            // name left over for its last branch is BlackHoleCollision.
            OnlyKeys(value, at, {});
            (name == "Box"             ? object.box
             : name == "WallCollision" ? object.wallCollision
                                       : object.blackHoleCollision) = true;
        } else {
            Fail(at,
                 "unknown component (known: PlatformLinMovement, PlatformRotMovement, MeteoritSpawner, "
                 "BlackHoleCollision, WallCollision, Box)");
        }
    }
}

// Reads the fields one by one and then checks those that depend on each other. Names are not
// compared between objects, so several may share one.
LevelObject ReadObject(const Json& j, const std::string& place) {
    OnlyKeys(j, place, {"name", "tag", "position", "rotation", "body", "attachTo", "shapes", "components"});
    LevelObject object;
    object.name = Text(Required(j, place, "name"), At(place, "name"));
    if (object.name.empty() || object.name.find('/') != std::string::npos) {
        Fail(At(place, "name"), "must be a non-empty name without '/'");
    }
    Optional(j, "tag", [&](const Json& v) { object.tag = Text(v, At(place, "tag")); });
    Optional(j, "position", [&](const Json& v) { object.position = Point(v, At(place, "position"), kMaxCoordinate); });
    Optional(j, "rotation",
             [&](const Json& v) { object.rotation = Number(v, At(place, "rotation"), -360.0f, 360.0f); });
    Optional(j, "body", [&](const Json& v) {
        const std::string body = Text(v, At(place, "body"));
        if (body == "static") {
            object.body = BodyType::Static;
        } else if (body == "kinematic") {
            object.body = BodyType::Kinematic;
        } else if (body == "dynamic") {
            object.body = BodyType::Dynamic;
        } else {
            Fail(At(place, "body"), "must be \"static\", \"kinematic\" or \"dynamic\", not \"" + body + "\"");
        }
    });
    // Stored as a flag because there is only one possible target. It also changes the meaning of
    // position and rotation, which become relative to the rocket.
    Optional(j, "attachTo", [&](const Json& v) {
        if (Text(v, At(place, "attachTo")) != "Rocket") Fail(At(place, "attachTo"), "can only be \"Rocket\"");
        object.attachToRocket = true;
    });
    Optional(j, "shapes", [&](const Json& v) {
        if (!v.is_array()) Fail(At(place, "shapes"), "must be an array, not " + Describe(v));
        for (std::size_t i = 0; i < v.size(); ++i) object.shapes.push_back(ReadShape(v[i], At(At(place, "shapes"), i)));
    });
    Optional(j, "components", [&](const Json& v) { ReadComponents(v, At(place, "components"), object); });
    // The checks across fields wait until here, when every field has its final value. BuildLayout
    // adds a Rigidbody2D only to objects with shapes, so without this one a kinematic or dynamic
    // body would be dropped silently.
    if (object.shapes.empty() && object.body != BodyType::Static) Fail(At(place, "body"), "needs shapes");
    const bool moves = object.platformLinMovement || object.platformRotMovement;
    if (moves && object.shapes.empty()) Fail(At(place, "components"), "a moving platform needs shapes");
    if (object.box && object.shapes.empty()) Fail(At(place, "components"), "a box needs shapes");
    // The default body is static, so an attached object has to state "dynamic". Together with the
    // check for shapes above, this ensures that it has a Rigidbody2D by the time BuildLayout adds
    // its Joint2D.
    if (object.attachToRocket && object.body != BodyType::Dynamic) Fail(At(place, "attachTo"), "needs a dynamic body");
    return object;
}

// Only the position is required; the rest falls back to the defaults of RocketStart.
RocketStart ReadRocket(const Json& j) {
    const std::string place = "rocket";
    OnlyKeys(j, place, {"position", "rotation", "startSpeed", "startRotSpeed", "fuel", "engineForce"});
    RocketStart rocket;
    rocket.position = Point(Required(j, place, "position"), At(place, "position"), kMaxCoordinate);
    Optional(j, "rotation",
             [&](const Json& v) { rocket.rotation = Number(v, At(place, "rotation"), -360.0f, 360.0f); });
    Optional(j, "startSpeed", [&](const Json& v) { rocket.startSpeed = Point(v, At(place, "startSpeed"), 50.0f); });
    Optional(j, "startRotSpeed",
             [&](const Json& v) { rocket.startRotSpeed = Number(v, At(place, "startRotSpeed"), -20.0f, 20.0f); });
    // A rocket needs some fuel: the fuel at the start is the 100 % mark.
    Optional(j, "fuel", [&](const Json& v) { rocket.fuel = Whole(v, At(place, "fuel"), 1, 1000000); });
    Optional(j, "engineForce", [&](const Json& v) {
        // Point allows -1000 to 1000, and the next line cuts that to 0 to 1000 on each axis. Zero
        // is accepted. Without this field the optional stays empty and the template's forces
        // remain.
        const Vec2 f = Point(v, At(place, "engineForce"), 1000.0f);
        if (f.x < 0.0f || f.y < 0.0f) Fail(At(place, "engineForce"), "must not be negative");
        rocket.engineForce = f;
    });
    return rocket;
}

// "line L, column C" of a byte offset, both counted from 1.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The bounds of one shape, or of one edge of a chain, in the level's frame.
struct Bounds {
    Vec2 low;
    Vec2 high;
    // Index into LevelLayout::objects, used to leave out pairs within the same object.
    std::size_t object = 0;
    bool moving = false;
    // Strict comparisons: boxes that merely touch, such as 0 to 1 and 1 to 2, do not overlap. A
    // level chain edge has no height but still overlaps a box that reaches above and below it.
    bool Overlaps(const Bounds& other) const {
        return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
    }
};

// Needs at least one point, as the first one seeds both corners. The object index and the moving
// flag are filled in by StartBounds.
Bounds Around(const std::vector<Vec2>& points) {
    Bounds bounds{points[0], points[0]};
    for (const Vec2 p : points) {
        bounds.low = {std::min(bounds.low.x, p.x), std::min(bounds.low.y, p.y)};
        bounds.high = {std::max(bounds.high.x, p.x), std::max(bounds.high.y, p.y)};
    }
    return bounds;
}

// Every shape's bounds at the start, a chain's edge by edge (as the physics keeps them).
std::vector<Bounds> StartBounds(const LevelLayout& layout) {
    std::vector<Bounds> all;
    for (std::size_t i = 0; i < layout.objects.size(); ++i) {
        const LevelObject& object = layout.objects[i];
        const Vec2 origin = object.position + (object.attachToRocket ? layout.rocket.position : Vec2{});
        const float rotation = object.rotation + (object.attachToRocket ? layout.rocket.rotation : 0.0f);
        // Turns the point about the object's own origin before shifting it. With origin (5, 1) and
        // a rotation of 180 degrees, the local point (2, 0) becomes (-2, 0) and lands on (3, 1).
        const auto place = [&](Vec2 local) { return origin + local.Rotated(rotation); };
        const auto add = [&](Bounds bounds) {
            bounds.object = i;
            bounds.moving = object.body != BodyType::Static;
            all.push_back(bounds);
        };
        for (const Collider2D::Data& shape : object.shapes) {
            switch (shape.shape) {
                case ShapeType::Box: {
                    const Vec2 half = shape.size * 0.5f;
                    std::vector<Vec2> corners;
                    for (const Vec2 corner :
                         {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}}) {
                        // The order matters: the corner turns about the box's centre, then moves
                        // by the offset, then follows the object. The upright bounds of a turned
                        // box exceed the box: 2 x 2 at 45 degrees takes about 2.83 x 2.83.
                        corners.push_back(place(shape.offset + corner.Rotated(shape.angle)));
                    }
                    add(Around(corners));
                    break;
                }
                case ShapeType::Circle: {
                    const Vec2 centre = place(shape.offset);
                    // A circle reaches equally far in all directions, so rotation only affects
                    // where its centre lands.
                    const Vec2 reach{shape.radius, shape.radius};
                    add(Bounds{centre - reach, centre + reach});
                    break;
                }
                case ShapeType::Polygon: {
                    std::vector<Vec2> corners;
                    for (const Vec2 p : shape.points) corners.push_back(place(p));
                    add(Around(corners));
                    break;
                }
                case ShapeType::Chain: {
                    // An open chain of 4 points has 3 edges, a loop has 4. The modulo below
                    // matters only for the loop's last edge, from the last point back to the
                    // first.
                    const std::size_t edges = shape.points.size() - (shape.loop ? 0 : 1);
                    for (std::size_t e = 0; e < edges; ++e) {
                        add(Around({place(shape.points[e]), place(shape.points[(e + 1) % shape.points.size()])}));
                    }
                    break;
                }
            }
        }
    }
    return all;
}

// Refuses a level that holds more than LevelLimits allows, naming the limit.
void CheckLimits(const LevelLayout& layout) {
    // Reaching a limit exactly is allowed. The first limit exceeded, in the order of the calls
    // below, is the one reported.
    const auto over = [](std::size_t count, std::size_t limit, const std::string& what) {
        if (count > limit) {
            Fail("the level", "holds " + std::to_string(count) + " " + what + "; a level may hold at most " +
                                  std::to_string(limit) + " (docs/levels.md)");
        }
    };
    std::size_t shapes = 0;
    std::size_t moving = 0;
    std::size_t chainPoints = 0;
    std::size_t joints = 0;
    std::size_t spawners = 0;
    for (const LevelObject& object : layout.objects) {
        shapes += object.shapes.size();
        moving += object.body != BodyType::Static ? 1 : 0;
        joints += object.attachToRocket ? 1 : 0;
        spawners += object.meteoritSpawner ? 1 : 0;
        for (const Collider2D::Data& shape : object.shapes) {
            // Counts points, not edges, and leaves polygon corners out.
            chainPoints += shape.shape == ShapeType::Chain ? shape.points.size() : 0;
        }
    }
    over(shapes, LevelLimits::kShapes, "shapes");
    over(moving, LevelLimits::kMovingBodies, "moving objects");
    over(chainPoints, LevelLimits::kChainPoints, "chain points");
    over(joints, LevelLimits::kJoints, "objects attached to the rocket");
    over(spawners, LevelLimits::kMeteoritSpawners, "meteorite spawners");
    // Comes after the other limits because the loop below compares all pairs. With at most 400
    // shapes and 1024 chain points there are at most 1424 bounds, about a million pairs.
    const std::vector<Bounds> bounds = StartBounds(layout);
    std::size_t overlaps = 0;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        for (std::size_t j = i + 1; j < bounds.size(); ++j) {
            // Pairs within one object and pairs of two static objects do not count. A moving box
            // lying across three edges of another object's chain counts three times.
            const bool counts = bounds[i].object != bounds[j].object && (bounds[i].moving || bounds[j].moving);
            overlaps += counts && bounds[i].Overlaps(bounds[j]) ? 1 : 0;
        }
    }
    over(overlaps, LevelLimits::kStartOverlaps, "overlaps of moving shapes at the start");
}

}  // namespace

std::optional<LevelLayout> ParseLevel(std::string_view text, const std::string& fileName, std::string& error) {
    Json root;
    // The handler for parse_error must come first: it derives from Json::exception, and the
    // general handler would catch it and lose the position.
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The parser's byte is the one it stopped at; the mistake sits just before it.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        // The library's message opens with its own error code and position. The position is
        // already given here as line and column, so only the part from "syntax error" on is kept,
        // if it is found.
        if (const auto cut = what.find("syntax error"); cut != std::string::npos) what = what.substr(cut);
        error = fileName + ": " + LineAndColumn(text, at) + ": not valid JSON (" + what + ")";
        return std::nullopt;
    } catch (const Json::exception& e) {
        // A number too large for a double; the parser does not say where.
        error = fileName + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    try {
        OnlyKeys(root, "", {"rocket", "objects", "waypoints"});
        LevelLayout layout;
        // The root's own place is empty, so a name is passed for the message about a missing
        // rocket.
        layout.rocket = ReadRocket(Required(root, "the level", "rocket"));
        Optional(root, "objects", [&](const Json& v) {
            if (!v.is_array()) Fail("objects", "must be an array, not " + Describe(v));
            // Checked before any object is read, so an oversized list is refused without
            // converting its entries.
            if (v.size() > LevelLimits::kObjects) {
                Fail("objects", "holds " + std::to_string(v.size()) + " objects; a level may hold at most " +
                                    std::to_string(LevelLimits::kObjects) + " (docs/levels.md)");
            }
            for (std::size_t i = 0; i < v.size(); ++i) layout.objects.push_back(ReadObject(v[i], At("objects", i)));
        });
        Optional(root, "waypoints",
                 [&](const Json& v) { layout.waypoints = Points(v, "waypoints", 1, kMaxWaypoints); });
        // Needs the complete layout, since the totals and overlaps span all objects and attached
        // ones also depend on the rocket's start.
        CheckLimits(layout);
        return layout;
    } catch (const LevelError& e) {
        error = fileName + ": " + e.place + ": " + e.problem;
        return std::nullopt;
    }
}

void BuildLayout(const LevelLayout& layout, GameObject& root) {
    // Without the template the level is still built, but without a rocket and without the objects
    // attached to it.
    const GameObject* original = Resources::Template(kRocketTemplatePath);
    GameObject* rocket = nullptr;
    if (original != nullptr) {
        rocket = &Instantiate(*original, layout.rocket.position, layout.rocket.rotation, &root);
        rocket->name = "Rocket";
        // The template has to carry a Rocket component, as the pointer is used directly. The
        // values are written to the copy, so the template keeps its own for the next level.
        Rocket& flight = *rocket->GetComponent<Rocket>();
        flight.data.fuel = layout.rocket.fuel;
        flight.data.startSpeed = layout.rocket.startSpeed;
        flight.data.startRotSpeed = layout.rocket.startRotSpeed;
        if (layout.rocket.engineForce) flight.data.engineForce = *layout.rocket.engineForce;
    }
    for (const LevelObject& entry : layout.objects) {
        GameObject* parent = entry.attachToRocket ? rocket : &root;
        // Only an attached object can have no parent here, namely when there is no rocket.
        if (parent == nullptr) continue;
        GameObject& object = parent->CreateChild(entry.name);
        object.tag = entry.tag;
        // Local to the parent, which is what makes an attached object's position relative to the
        // rocket.
        object.SetLocalPosition(entry.position);
        object.SetLocalRotation(entry.rotation);
        if (!entry.shapes.empty()) {
            // One body for the whole object, with a collider for each shape. An object without
            // shapes gets neither.
            object.AddComponent<Rigidbody2D>().data.type = entry.body;
            for (const Collider2D::Data& shape : entry.shapes) object.AddComponent<Collider2D>().data = shape;
        }
        if (entry.attachToRocket) object.AddComponent<Joint2D>().data.connected = rocket;
        if (entry.platformLinMovement) object.AddComponent<PlatformLinMovement>().data = *entry.platformLinMovement;
        if (entry.platformRotMovement) object.AddComponent<PlatformRotMovement>().data = *entry.platformRotMovement;
        if (entry.meteoritSpawner) object.AddComponent<MeteoritSpawner>().data = *entry.meteoritSpawner;
        if (entry.blackHoleCollision) object.AddComponent<BlackHoleCollision>();
        if (entry.wallCollision) object.AddComponent<WallCollision>();
        if (entry.box) object.AddComponent<Box>();
        // Called last, when the object already has its tag, its place and all components from the
        // file.
        DressLevelObject(object);
    }
    if (CarriesHelpArrow(layout)) AddHelpArrow(root);
    if (!layout.waypoints.empty())
        root.CreateChild("AutopilotRoute").AddComponent<AutopilotRoute>().data.waypoints = layout.waypoints;
}

// A failure is only logged; the caller gets no result and can tell it from the root, to which
// nothing has been added.
void LoadLevelInto(const std::string& path, const std::string& fileName, GameObject& root) {
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, error);
    if (!text) {
        Log::Error(fileName + ": cannot be read: no such file");
        return;
    }
    // Handled apart from the missing file above: here a text was returned along with an error, and
    // it is not parsed.
    if (!error.empty()) {
        Log::Error(fileName + ": " + error);
        return;
    }
    const std::optional<LevelLayout> layout = ParseLevel(*text, fileName, error);
    if (!layout) {
        // ParseLevel has already put the file name into the error, so it is not added again as in
        // the messages above.
        Log::Error(error);
        return;
    }
    BuildLayout(*layout, root);
}

}  // namespace rb
