/*
 * Checks whether a level is fair and winnable by building and flying it without a window.
 * CheckLevel parses the file, opens the level in one engine for CheckStart and CheckScreens, then
 * flies it in fresh engines: by autopilot, with no key held, and by seeded pilots with a person's
 * limits. Findings are appended as text to the check's problems, so one fault doesn't hide the
 * next; only an unreadable or unparsable file ends the check early. The geometric checks share
 * Pieces, which point into the running engine and must not outlive it.
 */
#include "tools/level_checker/level_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <random>
#include <set>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "content/content.hpp"
#include "content/level_file.hpp"
#include "content/levels.hpp"
#include "flight/black_hole_collision.hpp"
#include "flight/box.hpp"
#include "flight/meteorit_controller.hpp"
#include "flight/meteorit_spawner.hpp"
#include "flight/platform_lin_movement.hpp"
#include "flight/platform_rot_movement.hpp"
#include "flight/rocket.hpp"
#include "flight/wall_collision.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "presentation/camera_controller.hpp"

namespace rb {

namespace {

// Poses a moving object is tried at over its travel, ends included.
constexpr int kTravelSamples = 9;
// One corner every 15 degrees, so an outline's top lies less than 1% of the radius below the true
// circle's.
constexpr int kCircleCorners = 24;

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Two decimals for messages, so 0.456 reads "0.46". A number too long for the buffer is cut short
// by snprintf instead of running past it.
std::string Rounded(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// Looks at the object itself only: a harmless child of a deadly object isn't deadly by this test.
bool IsDeadly(const GameObject& object) {
    return object.GetComponent<BlackHoleCollision>() != nullptr || object.GetComponent<WallCollision>() != nullptr;
}

// Climbs the parents, starting with the object itself, so an object lies within itself.
bool Within(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

// A Box2D shape of the level with the object that carries it.
struct Piece {
    const GameObject* object;
    // Borrowed from the physics world, so a Piece is usable only while the engine that holds the
    // level lives.
    b2Fixture* fixture;
    // Copied when the piece is collected; it doesn't follow the body if that moves later.
    b2Transform pose;
};

// Several colliders can share one body, so the fixtures are matched to their collider through the
// user data pointer. A collider without a body yields no piece, and one with several fixtures
// yields several.
std::vector<Piece> PiecesOf(const std::vector<Collider2D*>& colliders) {
    std::vector<Piece> pieces;
    for (Collider2D* collider : colliders) {
        Rigidbody2D* body = collider->AttachedBody();
        if (body == nullptr) continue;
        b2Body& b = body->Body();
        for (b2Fixture* f = b.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            if (reinterpret_cast<Collider2D*>(f->GetUserData().pointer) == collider) {
                pieces.push_back({&collider->Object(), f, b.GetTransform()});
            }
        }
    }
    return pieces;
}

float Distance(const b2Shape& a, int childA, const b2Transform& poseA, const b2Shape& b, int childB,
               const b2Transform& poseB) {
    b2DistanceInput input;
    input.proxyA.Set(&a, childA);
    input.proxyB.Set(&b, childB);
    input.transformA = poseA;
    input.transformB = poseB;
    // Measures from the rounded surface, not the core: two circles of radius 0.5 with centres 1.3
    // apart are 0.3 apart. Shapes that overlap give 0, never a negative depth.
    input.useRadii = true;
    b2SimplexCache cache;
    // An empty cache tells b2Distance to start afresh; it reads the count, so it must be set
    // before the call.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

// The least distance between two pieces at the given poses, and whether they overlap.
float Gap(const Piece& a, const b2Transform& poseA, const Piece& b, const b2Transform& poseB, bool& overlap) {
    float least = std::numeric_limits<float>::max();
    // Written anew on each call, so a caller that goes through several pieces has to gather the
    // result in a flag of its own.
    overlap = false;
    const b2Shape& sa = *a.fixture->GetShape();
    const b2Shape& sb = *b.fixture->GetShape();
    // A chain has one child per edge, so all pairs of children are compared and the closest pair
    // decides.
    for (int i = 0; i < sa.GetChildCount(); ++i) {
        for (int j = 0; j < sb.GetChildCount(); ++j) {
            least = std::min(least, Distance(sa, i, poseA, sb, j, poseB));
            overlap = overlap || b2TestOverlap(&sa, i, &sb, j, poseA, poseB);
        }
    }
    return least;
}

// The poses a piece's body takes over its travel: a sliding object moves by velocity
// amplitude × sin(phase), so it travels 2 × amplitude ÷ (speed × 60) one way from its start and back;
// a swinging one turns up to amplitude degrees either way.
std::vector<b2Transform> TravelOf(const GameObject& object, const b2Transform& start) {
    // The starting pose comes first, so the result is never empty and an object without movement
    // is tried where it stands.
    std::vector<b2Transform> poses{start};
    // A speed of zero is left out because the reach divides by it.
    if (const auto* slide = object.GetComponent<PlatformLinMovement>(); slide != nullptr && slide->data.speed != 0.0f) {
        // With amplitude 3 and speed 0.05 this is 6 / 3 = 2 units. The samples below then stand
        // 0.25 units apart, from 0.25 to 2, as the start is already in the list.
        const float reach = 2.0f * slide->data.amplitude / (slide->data.speed * 60.0f);
        const b2Vec2 axis = slide->data.moveHori ? b2Vec2(1.0f, 0.0f) : b2Vec2(0.0f, 1.0f);
        for (int i = 1; i < kTravelSamples; ++i) {
            const float share = static_cast<float>(i) / static_cast<float>(kTravelSamples - 1);
            poses.emplace_back(start.p + (reach * share) * axis, start.q);
        }
    }
    if (const auto* swing = object.GetComponent<PlatformRotMovement>(); swing != nullptr) {
        const float angle = start.q.GetAngle();
        for (int i = 0; i < kTravelSamples; ++i) {
            // Runs from -1 to 1 in steps of 0.25, so an amplitude of 40 degrees is tried at -40,
            // -30 and so on up to 40, around the starting angle. The position stays, as the body
            // turns about its origin.
            const float share = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(kTravelSamples - 1);
            poses.emplace_back(start.p, b2Rot(angle + swing->data.amplitude * share * kDegToRad));
        }
    }
    return poses;
}

// Appends depth first, each parent ahead of its children, and doesn't clear `out`.
void AllObjects(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.Children()) AllObjects(*child, out);
}

// The order of the tests decides: a deadly object tagged as a platform is shown as deadly, and a
// moving platform as a platform. Only what has neither a deadly component nor one of the two tags
// is told apart by its body type.
ShapeRole RoleOf(const GameObject& object, bool rocket) {
    if (rocket) return ShapeRole::Rocket;
    if (IsDeadly(object)) return ShapeRole::Deadly;
    if (object.tag == "Platform") return ShapeRole::Platform;
    if (object.tag == "Rock") return ShapeRole::Rock;
    const Rigidbody2D* body = object.GetComponent<Rigidbody2D>();
    return body != nullptr && body->Type() != BodyType::Static ? ShapeRole::Moving : ShapeRole::Solid;
}

// The outline of a piece in world units, for drawing.
LevelShape Outline(const Piece& piece, ShapeRole role) {
    // Closed unless the shape is a chain or an edge; DrawFlight fills closed outlines and strokes
    // open ones.
    LevelShape out{role, {}, true};
    const auto world = [&](const b2Vec2& local) {
        const b2Vec2 p = b2Mul(piece.pose, local);
        return Vec2{p.x, p.y};
    };
    const b2Shape& shape = *piece.fixture->GetShape();
    switch (shape.GetType()) {
        case b2Shape::e_circle: {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            for (int i = 0; i < kCircleCorners; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / kCircleCorners;
                // The circle's centre is an offset in the body's frame, so it is added before the
                // pose turns and moves the point.
                out.points.push_back(
                    world(circle.m_p + b2Vec2(circle.m_radius * std::cos(a), circle.m_radius * std::sin(a))));
            }
            break;
        }
        case b2Shape::e_polygon: {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            for (int i = 0; i < polygon.m_count; ++i) out.points.push_back(world(polygon.m_vertices[i]));
            break;
        }
        case b2Shape::e_chain: {
            const auto& chain = static_cast<const b2ChainShape&>(shape);
            // A Box2D loop stores its first vertex again at the end, so it closes without help
            // even though it is treated as open.
            for (int i = 0; i < chain.m_count; ++i) out.points.push_back(world(chain.m_vertices[i]));
            out.closed = false;
            break;
        }
        case b2Shape::e_edge: {
            const auto& edge = static_cast<const b2EdgeShape&>(shape);
            out.points = {world(edge.m_vertex1), world(edge.m_vertex2)};
            out.closed = false;
            break;
        }
        default: break;
    }
    return out;
}

// The cells of the playing field the hull's origin can reach from `start` without coming within
// the pass radius of a fixed or deadly shape.
class Reach {
public:
    // Works in two steps: first it blocks each cell whose centre is too close to an obstacle, then
    // it floods outwards from the start through the free cells. The obstacles are used only here
    // and not kept.
    Reach(const std::vector<Piece>& obstacles, Vec2 start) {
        columns = static_cast<int>(
            std::ceil((CameraController::kFieldRight - CameraController::kFieldLeft) / StartRules::kCell));
        rows = static_cast<int>(
            std::ceil((CameraController::kFieldTop - CameraController::kFieldBottom) / StartRules::kCell));
        blocked.assign(static_cast<std::size_t>(columns * rows), false);
        reached.assign(blocked.size(), false);
        b2CircleShape point;
        // A circle without radius serves as a point, so Distance can measure from a shape to a
        // cell's centre.
        point.m_radius = 0.0f;
        for (const Piece& piece : obstacles) {
            const b2Shape& shape = *piece.fixture->GetShape();
            for (int child = 0; child < shape.GetChildCount(); ++child) {
                b2AABB box;
                shape.ComputeAABB(&box, piece.pose, child);
                // Only cells in the shape's bounding box, widened by the pass radius, can be too
                // close. Clamping to the grid leaves an empty range for a shape wholly outside it.
                const int x0 = std::max(0, Column(box.lowerBound.x - StartRules::kPassRadius));
                const int x1 = std::min(columns - 1, Column(box.upperBound.x + StartRules::kPassRadius));
                const int y0 = std::max(0, Row(box.lowerBound.y - StartRules::kPassRadius));
                const int y1 = std::min(rows - 1, Row(box.upperBound.y + StartRules::kPassRadius));
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        const std::size_t cell = Index(x, y);
                        if (blocked[cell]) continue;
                        const Vec2 c = Centre(x, y);
                        const b2Transform at(b2Vec2(c.x, c.y), b2Rot(0.0f));
                        // Inside a polygon or circle the distance is 0, so its interior is blocked
                        // too. A centre at exactly the pass radius stays free.
                        blocked[cell] = Distance(shape, child, piece.pose, point, 0, at) < StartRules::kPassRadius;
                    }
                }
            }
        }
        const int sx = Column(start.x);
        const int sy = Row(start.y);
        // Must come before the first use of the start cell, which could lie off the grid. With the
        // start outside or blocked nothing is reached, and CheckRocks then reports each rock as
        // out of reach.
        if (sx < 0 || sx >= columns || sy < 0 || sy >= rows || blocked[Index(sx, sy)]) return;
        std::deque<std::pair<int, int>> open{{sx, sy}};
        reached[Index(sx, sy)] = true;
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop_front();
            // Only the four direct neighbours: a diagonal step could slip between two blocked
            // cells that touch at a corner.
            const std::pair<int, int> next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& [nx, ny] : next) {
                if (nx < 0 || nx >= columns || ny < 0 || ny >= rows) continue;
                const std::size_t cell = Index(nx, ny);
                if (blocked[cell] || reached[cell]) continue;
                // Marked when queued, not when taken out, so that no cell enters the queue twice.
                reached[cell] = true;
                open.emplace_back(nx, ny);
            }
        }
    }

    // Whether a reached cell lies within `radius` of `p`.
    bool Near(Vec2 p, float radius) const {
        // Looks only at the cells around `p`, clamped to the grid, then measures to their centres,
        // as the corners of that square lie further away than the radius.
        for (int y = std::max(0, Row(p.y - radius)); y <= std::min(rows - 1, Row(p.y + radius)); ++y) {
            for (int x = std::max(0, Column(p.x - radius)); x <= std::min(columns - 1, Column(p.x + radius)); ++x) {
                if (reached[Index(x, y)] && (Centre(x, y) - p).Length() <= radius) return true;
            }
        }
        return false;
    }

private:
    int Column(float x) const {
        // Rounds down, not towards zero: a point 0.4 cells left of the field gives -1 and is seen
        // as outside, where a plain cast would put it in column 0.
        return static_cast<int>(std::floor((x - CameraController::kFieldLeft) / StartRules::kCell));
    }
    int Row(float y) const {
        return static_cast<int>(std::floor((y - CameraController::kFieldBottom) / StartRules::kCell));
    }
    // Row by row: with 10 columns, x = 3 and y = 2 give 23. Both must be checked against the grid
    // first, since x = 10 would silently land in the next row.
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * columns + x); }
    Vec2 Centre(int x, int y) const {
        return {CameraController::kFieldLeft + (static_cast<float>(x) + 0.5f) * StartRules::kCell,
                CameraController::kFieldBottom + (static_cast<float>(y) + 0.5f) * StartRules::kCell};
    }

    int columns = 0;
    int rows = 0;
    // Has the same size and cell order as `reached`, so one Index serves both.
    std::vector<bool> blocked;
    std::vector<bool> reached;
};

// Leaning further than a rocket can stand while touching something outside itself: fallen over.
bool Toppled(const Rocket& rocket) {
    // The dot product is the cosine of the lean, which shrinks as the lean grows, so the larger
    // value means the more upright rocket. Leaving here spares the contact search while the rocket
    // stands straight.
    if (Vec2::Dot(rocket.Object().Up(), Vec2{0.0f, 1.0f}) >= std::cos(Rocket::kUprightLimit * kDegToRad)) return false;
    // The rocket may consist of several bodies that touch each other; those contacts must not
    // count as having fallen against something.
    std::set<const b2Body*> own;
    const auto bodies = rocket.Object().GetComponentsInChildren<Rigidbody2D>();
    for (Rigidbody2D* body : bodies) own.insert(&body->Body());
    for (Rigidbody2D* body : bodies) {
        for (const b2ContactEdge* e = body->Body().GetContactList(); e != nullptr; e = e->next) {
            // Box2D lists a contact as soon as the bounding boxes meet, so the list alone doesn't
            // prove a touch.
            if (e->contact->IsTouching() && !own.contains(e->other)) return true;
        }
    }
    return false;
}

// A temporary data folder for one flight's preferences and save files.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device device;
        // Two random numbers in the name keep checks that run side by side out of each other's
        // folder.
        path = std::filesystem::temp_directory_path() /
               ("retroburn-levels-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        // With an error code remove_all reports a failure there instead of throwing, which would
        // end the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
};

}  // namespace

std::string LevelTitle(Stage stage, int level) {
    return std::string(StageDisplayName(stage)) + " level " + std::to_string(level) + " (" + StageDisplayName(stage) +
           "/" + LevelBaseName(level) + ")";
}

namespace {

// The hazards a level uses, in a fixed order, each named once.
std::vector<std::string> HazardsOf(const std::vector<GameObject*>& objects) {
    // Whether the resulting list is empty matters beyond the report: CheckLevel chooses the time
    // limit for the flight without keys by it.
    const auto uses = [&](auto test) { return std::any_of(objects.begin(), objects.end(), test); };
    const std::pair<const char*, bool> hazards[] = {
        {"sliding", uses([](const GameObject* o) { return o->GetComponent<PlatformLinMovement>() != nullptr; })},
        {"swinging", uses([](const GameObject* o) { return o->GetComponent<PlatformRotMovement>() != nullptr; })},
        {"meteorites", uses([](const GameObject* o) { return o->GetComponent<MeteoritSpawner>() != nullptr; })},
        {"black hole", uses([](const GameObject* o) { return o->GetComponent<BlackHoleCollision>() != nullptr; })},
        {"wall", uses([](const GameObject* o) { return o->GetComponent<WallCollision>() != nullptr; })},
        {"rock", uses([](const GameObject* o) { return o->tag == "Rock"; })},
    };
    std::vector<std::string> used;
    for (const auto& [name, present] : hazards) {
        if (present) used.emplace_back(name);
    }
    return used;
}

// Clear of everything at the start, and well clear of what is deadly over its whole travel.
void CheckClearance(const std::vector<Piece>& rocketPieces, const std::vector<Piece>& levelPieces, LevelCheck& check) {
    // An object can carry several pieces; once one has led to a message the others are skipped, so
    // that it is named once.
    std::set<const GameObject*> reported;
    for (const Piece& other : levelPieces) {
        if (reported.contains(other.object)) continue;
        bool inside = false;
        float nearest = std::numeric_limits<float>::max();
        for (const Piece& part : rocketPieces) {
            bool overlap = false;
            nearest = std::min(nearest, Gap(part, part.pose, other, other.pose, overlap));
            inside = inside || overlap;
        }
        const bool deadly = IsDeadly(*other.object);
        // Starts from the distance at rest and can only shrink. A swinging wall that is 5 away at
        // the start but comes within 0.4 is judged by 0.4.
        float travelNearest = nearest;
        if (deadly) {
            for (const b2Transform& pose : TravelOf(*other.object, other.pose)) {
                for (const Piece& part : rocketPieces) {
                    bool overlap = false;
                    travelNearest = std::min(travelNearest, Gap(part, part.pose, other, pose, overlap));
                }
            }
        }
        const std::string name = Quoted(other.object->name);
        // The worst finding comes first and the rest are not added, so an object the rocket starts
        // inside isn't also called touching.
        if (inside) {
            check.problems.push_back("the rocket starts inside " + name);
        } else if (nearest < StartRules::kTouchGap) {
            check.problems.push_back("the rocket starts touching " + name);
        } else if (deadly && travelNearest < StartRules::kDeadlyClearance) {
            check.problems.push_back("deadly " + name + " comes within " + Rounded(travelNearest) +
                                     " of the rocket's start (keep " + Rounded(StartRules::kDeadlyClearance) +
                                     " clear)");
        } else {
            // Passes over the insert below, so the object's other pieces are still checked.
            continue;
        }
        reported.insert(other.object);
    }
}

// Meteorites appear well away from the rocket's start.
void CheckMeteorites(const std::vector<GameObject*>& objects, const GameObject& hull, LevelCheck& check) {
    for (const GameObject* object : objects) {
        const auto* spawner = object->GetComponent<MeteoritSpawner>();
        if (spawner == nullptr) continue;
        // The highest point of the rocket's outlines, which CheckStart must have stored in the
        // check before this runs.
        float top = std::numeric_limits<float>::lowest();
        for (const LevelShape& shape : check.shapes) {
            if (shape.role != ShapeRole::Rocket) continue;
            for (const Vec2 p : shape.points) top = std::max(top, p.y);
        }
        const Vec2 start = hull.Position().XY();
        // The spawner's span is widened by the clearance on both sides. If the clearance were 2, a
        // span from 0 to 10 would concern a rocket starting anywhere from -2 to 12.
        const bool under = start.x >= spawner->data.leftEdge - StartRules::kDeadlyClearance &&
                           start.x <= spawner->data.rightEdge + StartRules::kDeadlyClearance;
        if (under && top > spawner->data.height - StartRules::kDeadlyClearance) {
            check.problems.push_back("meteorites of " + Quoted(object->name) + " appear within " +
                                     Rounded(StartRules::kDeadlyClearance) + " of the rocket's start");
        }
    }
}

// Exactly one landing platform.
void CheckPlatforms(const std::vector<GameObject*>& objects, LevelCheck& check) {
    std::vector<std::string> platforms;
    for (const GameObject* object : objects) {
        if (object->tag == "Platform") platforms.push_back(Quoted(object->name));
    }
    if (platforms.empty()) {
        check.problems.push_back("the level has no landing platform (an object tagged \"Platform\")");
    } else if (platforms.size() > 1) {
        std::string names;
        for (const std::string& name : platforms) names += (names.empty() ? "" : ", ") + name;
        check.problems.push_back("the level has " + std::to_string(platforms.size()) + " landing platforms (" + names +
                                 "); it needs exactly one");
    }
}

// A rock to fetch needs a box on the rocket and a way to it from the start.
void CheckRocks(const std::vector<GameObject*>& objects, const GameObject& hull, const std::vector<Piece>& levelPieces,
                LevelCheck& check) {
    std::vector<const GameObject*> rocks;
    for (const GameObject* object : objects) {
        if (object->tag == "Rock") rocks.push_back(object);
    }
    if (rocks.empty()) return;
    // Doesn't return, so a missing box and an unreachable rock are both reported.
    if (hull.GetComponentInChildren<Box>() == nullptr) {
        check.problems.push_back("the level has a rock but the rocket carries no box to fetch it");
    }
    // Moving platforms get out of the way in time; what stands still or kills blocks the way.
    std::vector<Piece> obstacles;
    for (const Piece& piece : levelPieces) {
        const Rigidbody2D* body = piece.object->GetComponent<Rigidbody2D>();
        const bool fixed = body == nullptr || body->Type() == BodyType::Static;
        // Fixed rocks are left out because they are the goal: as obstacles they would block the
        // cells around themselves. Deadly pieces count even when they move, at the pose they were
        // collected in.
        if ((fixed && piece.object->tag != "Rock") || IsDeadly(*piece.object)) obstacles.push_back(piece);
    }
    const Reach reach(obstacles, hull.Position().XY());
    for (const GameObject* rock : rocks) {
        if (!reach.Near(rock->Position().XY(), StartRules::kRockReach)) {
            check.problems.push_back("the rock " + Quoted(rock->name) + " cannot be reached from the rocket's start");
        }
    }
}

// The rocket's shapes and the rest of the level's, meteorites left out.
std::pair<std::vector<Piece>, std::vector<Piece>> PiecesAtStart(Engine& engine, const GameObject& hull) {
    std::vector<Collider2D*> own;
    std::vector<Collider2D*> others;
    // What hangs below the hull belongs to the rocket; the first list of the returned pair is the
    // rocket's, the second the level's.
    for (Collider2D* collider : engine.ActiveScene().Root().GetComponentsInChildren<Collider2D>()) {
        if (Within(collider->Object(), hull)) {
            own.push_back(collider);
        } else if (collider->Object().GetComponent<MeteoritController>() == nullptr) {
            others.push_back(collider);
        }
    }
    return {PiecesOf(own), PiecesOf(others)};
}

// The box around the pieces on the running screen as `camera` sees it, canvas units.
Rect ScreenBox(const std::vector<Piece>& pieces, const Camera& camera) {
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Piece& piece : pieces) {
        const b2Shape& shape = *piece.fixture->GetShape();
        for (int child = 0; child < shape.GetChildCount(); ++child) {
            b2AABB box;
            shape.ComputeAABB(&box, piece.pose, child);
            low = {std::min(low.x, box.lowerBound.x), std::min(low.y, box.lowerBound.y)};
            high = {std::max(high.x, box.upperBound.x), std::max(high.y, box.upperBound.y)};
        }
    }
    const Rect screen = Canvas::ScreenRect();
    // Two opposite corners are enough as long as the camera isn't turned. The viewport's shares
    // are then scaled to the canvas: 0.25 to 0.5 on a width of 800 becomes x = 200 and width 200.
    const Vec2 from = camera.WorldToViewport(low);
    const Vec2 to = camera.WorldToViewport(high);
    return {from.x * screen.width, from.y * screen.height, (to.x - from.x) * screen.width,
            (to.y - from.y) * screen.height};
}

// Boxes that only share an edge don't overlap: 0 to 10 and 10 to 20 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// Expects the level to be open in `engine` with its time stopped, because the poses are collected
// once and used for all screen sizes. Without a rocket it returns quietly, as CheckStart has
// already reported that.
void CheckScreens(Engine& engine, Backend& still, LevelCheck& check) {
    const Rocket* rocket = Rocket::Instance.Get();
    if (rocket == nullptr) return;
    auto [rocketPieces, platformPieces] = PiecesAtStart(engine, rocket->Object());
    // Leaves only pieces whose own object has the tag; if there are several platforms, one box
    // spans them all.
    std::erase_if(platformPieces, [](const Piece& piece) { return piece.object->tag != "Platform"; });
    for (const ScreenRules::Size size : ScreenRules::kScreens) {
        Screen::SetSize(size.width, size.height);
        // As after a finger touched the screen: the movement buttons show.
        engine.input.touchMode = true;
        // The frame lets the interface and the camera take on the new size, so the camera, the
        // controls and the boxes are read only after it.
        RunLoop(engine, still, 1);
        const Camera* camera = Camera::Main();
        if (camera == nullptr) return;
        const std::pair<const char*, Rect> starts[] = {
            {"the rocket", ScreenBox(rocketPieces, *camera)},
            {"the platform", ScreenBox(platformPieces, *camera)},
        };
        const Rect screen = Canvas::ScreenRect();
        std::vector<GameObject*> objects;
        AllObjects(engine.ActiveScene().Root(), objects);
        for (const GameObject* object : objects) {
            const Selectable* control = object->GetComponent<Selectable>();
            const RectTransform* place = object->GetComponent<RectTransform>();
            // Only a live control with a place on the canvas can cover anything; the test below
            // drops those lying off the screen.
            if (control == nullptr || !control->IsLive() || place == nullptr) continue;
            const Rect shown = place->CanvasRect();
            if (!Overlap(shown, screen)) continue;
            for (const auto& [what, box] : starts) {
                if (!Overlap(box, shown)) continue;
                check.problems.push_back("at " + std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
                                         what + " starts under the control " + Quoted(object->name));
            }
        }
    }
}

// Needs a level that is built but hasn't moved yet. Without a rocket it stops before hazards and
// shapes are filled in, since the checks below all measure from the hull or assume there is one.
void CheckStart(Engine& engine, LevelCheck& check) {
    std::vector<GameObject*> objects;
    AllObjects(engine.ActiveScene().Root(), objects);
    Rocket* rocket = Rocket::Instance.Get();
    if (rocket == nullptr) {
        check.problems.push_back("the level brings no rocket");
        return;
    }
    const GameObject& hull = rocket->Object();
    check.hazards = HazardsOf(objects);

    const auto [rocketPieces, levelPieces] = PiecesAtStart(engine, hull);
    // The rocket's outlines go in first, so the picture paints the level's parts over them. Both
    // loops must precede CheckMeteorites, which reads the stored shapes.
    for (const Piece& piece : rocketPieces) check.shapes.push_back(Outline(piece, ShapeRole::Rocket));
    for (const Piece& piece : levelPieces) check.shapes.push_back(Outline(piece, RoleOf(*piece.object, false)));

    CheckClearance(rocketPieces, levelPieces, check);
    CheckMeteorites(objects, hull, check);
    CheckPlatforms(objects, check);
    CheckRocks(objects, hull, levelPieces, check);
}

LevelCheck CheckLevel(const LevelJob& job) {
    LevelCheck check;
    // Set at once so that an early return still names the level; the autopilot's flight later
    // replaces the whole result.
    check.result.stage = job.stage;
    check.result.level = job.level;
    std::string error;
    const std::string fileName = std::string(StageDisplayName(job.stage)) + "/" + job.file.filename().string();
    const std::optional<std::string> text = ReadWholeFile(job.file, error);
    // No text and no error means the file doesn't exist; an error counts even if some text was
    // read.
    if (!text || !error.empty()) {
        check.problems.push_back(fileName + ": cannot be read: " + (error.empty() ? "no such file" : error));
        return check;
    }
    const std::optional<LevelLayout> layout = ParseLevel(*text, fileName, error);
    if (!layout) {
        check.problems.push_back(error);
        return check;
    }

    // Created ahead of the engines, so it gathers what they log during the start checks and all
    // flights, for the loop at the end.
    LogCapture log;
    // Declared before the engines and therefore destroyed after them, so the folder is there as
    // long as one of them may use it.
    const ScratchDir data;
    // The start is checked in an engine of its own: a Box2D world that has held a level once
    // orders its contacts differently, and the flight must come out as in a fresh game.
    const auto engineWithLevel = [&](Engine& engine) {
        RegisterContent(engine);
        // The template refers to `layout` instead of copying it, which works because each engine
        // ends before this function does.
        engine.resources.AddTemplate(LevelResourcePath(job.stage, job.level),
                                     [&layout](GameObject& root) { BuildLayout(*layout, root); });
    };
    {
        Engine engine({data.path});
        engineWithLevel(engine);
        // One frame with time standing still builds the level without a physics step.
        OpenLevel(engine, job.stage, job.level);
        engine.time.timeScale = 0.0f;
        HeadlessBackend still;
        RunLoop(engine, still, 1);
        CheckStart(engine, check);
        CheckScreens(engine, still, check);
    }
    // Each flight in an engine of its own, as in a fresh game.
    const auto fly = [&](const FlightRun& run, const FlightWatch& watch) {
        Engine engine({data.path});
        engineWithLevel(engine);
        return Fly(engine, run, watch);
    };
    FlightRun run;
    run.stage = job.stage;
    run.level = job.level;
    run.autopilot = true;
    // Only this flight records a path, so the picture shows the autopilot's flight.
    check.result = fly(run, [&check](const Rocket& rocket, double) {
        const Rigidbody2D* body = rocket.Object().GetComponent<Rigidbody2D>();
        check.path.push_back({rocket.Object().Position().XY(), body != nullptr ? body->Velocity().Length() : 0.0f});
    });
    if (!check.result.error.empty()) check.problems.push_back(check.result.error);

    FlightRun handsOff = run;
    handsOff.autopilot = false;
    handsOff.maxSeconds = HumanRules::kIdleSeconds;
    // Negative means it hasn't toppled; the watch stores only the first time it does.
    double toppledAt = -1.0;
    const FlightResult idle = fly(handsOff, [&toppledAt](const Rocket& rocket, double seconds) {
        if (toppledAt < 0.0 && Toppled(rocket)) toppledAt = seconds;
    });
    // Seconds the rocket must last with no key held, chosen by whether the level has hazards.
    const double calm = check.hazards.empty() ? HumanRules::kCalmSeconds : HumanRules::kHandsOffSeconds;
    // A win without keys is a problem at any time, a crash or a fall only before the limit. With a
    // limit of 2, toppling at 1.9 and crashing at 3 passes the crash test and is reported as
    // toppling.
    if (idle.outcome == "won") {
        check.problems.push_back("with no key held it is won after " + Rounded(static_cast<float>(idle.seconds)) +
                                 " s");
    } else if (idle.outcome == "lost" && idle.seconds < calm) {
        check.problems.push_back("with no key held it crashes after " + Rounded(static_cast<float>(idle.seconds)) +
                                 " s");
    } else if (toppledAt >= 0.0 && toppledAt < calm) {
        check.problems.push_back("with no key held it topples after " + Rounded(static_cast<float>(toppledAt)) + " s");
    }

    std::vector<float> points;
    for (int seed = 0; seed < job.humanSeeds; ++seed) {
        FlightRun human = handsOff;
        // The copy brings the short time limit of the flight without keys, so the full one is put
        // back.
        human.maxSeconds = run.maxSeconds;
        // The seeds count up from 0, so a repeated check uses the same ones.
        human.humanPilot = static_cast<std::uint32_t>(seed);
        const FlightResult r = fly(human, {});
        if (r.outcome == "won") ++check.humanWins;
        points.push_back(r.points);
    }
    check.humanFlights = job.humanSeeds;
    if (!points.empty()) {
        std::sort(points.begin(), points.end());
        const std::size_t mid = points.size() / 2;
        // The median over won and lost flights alike, which needs the sort above: 10, 20, 30 and
        // 100 give 25, and with three values the middle one is taken.
        check.humanPoints = points.size() % 2 == 1 ? points[mid] : 0.5f * (points[mid - 1] + points[mid]);
    }
    // With fewer flights than the wins asked for, all of them must be won: if 3 were needed and 2
    // flown, both have to succeed. With no flights the test is left out.
    if (check.humanFlights > 0 && check.humanWins < std::min(HumanRules::kWins, check.humanFlights)) {
        check.problems.push_back("the pilot with a person's limits wins it on only " + std::to_string(check.humanWins) +
                                 " of " + std::to_string(check.humanFlights) + " seeds (needs " +
                                 std::to_string(HumanRules::kWins) + " of " + std::to_string(HumanRules::kSeeds) + ")");
    }
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) check.problems.push_back("logged an error: " + line.text);
    }
    return check;
}

}  // namespace rb
