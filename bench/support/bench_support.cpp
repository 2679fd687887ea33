/*
 * Gives the benchmarks a level to measure, a bare Box2D copy of its physics, and a way to run and
 * time child processes. BusiestLevel flies each candidate through WarmUp in a fresh engine and
 * keeps the one with the highest body count. A world is copied by way of JSON: DescribeWorld
 * numbers the bodies and writes them with their fixtures and joints, BuildWorld makes a new
 * b2World from that, and joints, engine and meteorites refer to bodies by those numbers.
 * ReadBareLevel adds the rocket's thrust and a BareShower, after which BareLevel::Step advances
 * the copy without the game engine. RunProcesses starts its commands together, collects each one's
 * times, peak memory and exit status, and joins its reader threads before returning.
 */
#include "bench/support/bench_support.hpp"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/flight_run.hpp"
#include "content/content.hpp"
#include "content/levels.hpp"
#include "flight/meteorit_controller.hpp"
#include "flight/meteorit_spawner.hpp"
#include "flight/rocket.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/storage/data_dir.hpp"

// POSIX leaves this declaration to the program. RunProcesses hands it to posix_spawn, so that the
// children get this process's environment.
extern char** environ;

namespace rb::bench {

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kMeteoriteSteps = 600;  // a meteorite's 10 s of life

// Copies through the concrete type, since b2Shape itself can't be copied by value. The copy
// belongs to the caller and outlives the body the original sits in. Other shape types give null,
// which the caller has to check.
std::unique_ptr<b2Shape> CloneShape(const b2Shape& shape) {
    switch (shape.GetType()) {
        case b2Shape::e_circle: return std::make_unique<b2CircleShape>(static_cast<const b2CircleShape&>(shape));
        case b2Shape::e_polygon: return std::make_unique<b2PolygonShape>(static_cast<const b2PolygonShape&>(shape));
        case b2Shape::e_edge: return std::make_unique<b2EdgeShape>(static_cast<const b2EdgeShape&>(shape));
        default: return nullptr;
    }
}

// Takes the body's state as it is at this moment, velocities included. Mass is not part of a
// b2BodyDef: a body made from the result gets its mass from the densities of its fixtures.
b2BodyDef DefOf(const b2Body& b) {
    b2BodyDef def;
    def.type = b.GetType();
    def.position = b.GetPosition();
    def.angle = b.GetAngle();
    def.linearVelocity = b.GetLinearVelocity();
    def.angularVelocity = b.GetAngularVelocity();
    def.linearDamping = b.GetLinearDamping();
    def.angularDamping = b.GetAngularDamping();
    def.gravityScale = b.GetGravityScale();
    def.fixedRotation = b.IsFixedRotation();
    def.bullet = b.IsBullet();
    def.awake = b.IsAwake();
    def.enabled = b.IsEnabled();
    return def;
}

// The shape is still the one owned by `f`, so the result is valid only while that fixture lives,
// unless the caller points `shape` at a copy, as BareShower does.
b2FixtureDef FixtureDefOf(const b2Fixture& f) {
    b2FixtureDef fixture;
    fixture.shape = f.GetShape();
    fixture.density = f.GetDensity();
    fixture.friction = f.GetFriction();
    fixture.restitution = f.GetRestitution();
    fixture.isSensor = f.IsSensor();
    fixture.filter = f.GetFilterData();
    return fixture;
}

using Json = nlohmann::json;

// The two Vec overloads are each other's inverse: a vector is written as [x, y] and read back by
// place. Reading throws if either number is missing.
Json Vec(const b2Vec2& v) { return Json::array({v.x, v.y}); }
b2Vec2 Vec(const Json& j) { return {j.at(0).get<float>(), j.at(1).get<float>()}; }

// The type is written as Box2D's own enum number, so the description has to be read with a Box2D
// that numbers its shapes the same way. A type without a case here still gets its type and radius,
// and BuildShape then returns null for it.
Json DescribeShape(const b2Shape& shape) {
    Json j{{"type", static_cast<int>(shape.GetType())}, {"radius", shape.m_radius}};
    switch (shape.GetType()) {
        case b2Shape::e_circle: j["p"] = Vec(static_cast<const b2CircleShape&>(shape).m_p); break;
        case b2Shape::e_polygon: {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            for (int i = 0; i < polygon.m_count; ++i) j["vertices"].push_back(Vec(polygon.m_vertices[i]));
            break;
        }
        case b2Shape::e_edge: {
            const auto& edge = static_cast<const b2EdgeShape&>(shape);
            // The order is ghost vertex, the edge's two ends, ghost vertex, and BuildShape relies
            // on it. The braces make a JSON array of four pairs and not an object, because the
            // pairs begin with a number and not with a string.
            j["vertices"] = {Vec(edge.m_vertex0), Vec(edge.m_vertex1), Vec(edge.m_vertex2), Vec(edge.m_vertex3)};
            j["oneSided"] = edge.m_oneSided;
            break;
        }
        case b2Shape::e_chain: {
            const auto& chain = static_cast<const b2ChainShape&>(shape);
            for (int i = 0; i < chain.m_count; ++i) j["vertices"].push_back(Vec(chain.m_vertices[i]));
            j["prev"] = Vec(chain.m_prevVertex);
            j["next"] = Vec(chain.m_nextVertex);
            break;
        }
        default: break;
    }
    return j;
}

// Undoes DescribeShape. Returns null for a type it has no case for, and throws if a field the type
// needs is absent.
std::unique_ptr<b2Shape> BuildShape(const Json& j) {
    std::vector<b2Vec2> vertices;
    for (const Json& v : j.value("vertices", Json::array())) vertices.push_back(Vec(v));
    const auto type = static_cast<b2Shape::Type>(j.at("type").get<int>());
    std::unique_ptr<b2Shape> shape;
    switch (type) {
        case b2Shape::e_circle: {
            auto circle = std::make_unique<b2CircleShape>();
            circle->m_p = Vec(j.at("p"));
            shape = std::move(circle);
            break;
        }
        case b2Shape::e_polygon: {
            auto polygon = std::make_unique<b2PolygonShape>();
            // Set works out the convex hull, normals and centroid from the points again, so none
            // of these has to be in the description.
            polygon->Set(vertices.data(), static_cast<int32>(vertices.size()));
            shape = std::move(polygon);
            break;
        }
        case b2Shape::e_edge: {
            auto edge = std::make_unique<b2EdgeShape>();
            if (j.at("oneSided").get<bool>()) {
                edge->SetOneSided(vertices.at(0), vertices.at(1), vertices.at(2), vertices.at(3));
            } else {
                // A two-sided edge has no use for the ghost vertices, so only the middle two of
                // the four are taken.
                edge->SetTwoSided(vertices.at(1), vertices.at(2));
            }
            shape = std::move(edge);
            break;
        }
        case b2Shape::e_chain: {
            auto chain = std::make_unique<b2ChainShape>();
            chain->CreateChain(vertices.data(), static_cast<int32>(vertices.size()), Vec(j.at("prev")),
                               Vec(j.at("next")));
            shape = std::move(chain);
            break;
        }
        default: return nullptr;
    }
    // Comes after the switch because the constructors put in a default radius of their own. For a
    // circle this is the only place its size is set.
    shape->m_radius = j.at("radius").get<float>();
    return shape;
}

// Every body (in the world's order), fixture and joint of `world`; `index` numbers the bodies.
Json DescribeWorld(b2World& world, std::map<const b2Body*, int>& index) {
    Json j{{"gravity", Vec(world.GetGravity())}, {"bodies", Json::array()}, {"joints", Json::array()}};
    for (const b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
        // The number is the count of bodies already written, so it is also the body's place in the
        // "bodies" array: the first gets 0, the second 1. This has to come before the push_back
        // below, and the joint loop needs it done for both of a joint's bodies.
        index[b] = static_cast<int>(j["bodies"].size());
        // Mass is written apart from the densities because SetMassData can give a body values that
        // its fixtures don't add up to. Box2D both reports and accepts the inertia about the
        // body's origin, so the number can be handed back unchanged.
        b2MassData mass;
        b->GetMassData(&mass);
        Json body{{"type", static_cast<int>(b->GetType())},
                  {"position", Vec(b->GetPosition())},
                  {"angle", b->GetAngle()},
                  {"velocity", Vec(b->GetLinearVelocity())},
                  {"spin", b->GetAngularVelocity()},
                  {"linearDamping", b->GetLinearDamping()},
                  {"angularDamping", b->GetAngularDamping()},
                  {"gravityScale", b->GetGravityScale()},
                  {"fixedRotation", b->IsFixedRotation()},
                  {"bullet", b->IsBullet()},
                  {"awake", b->IsAwake()},
                  {"enabled", b->IsEnabled()},
                  {"mass", mass.mass},
                  {"center", Vec(mass.center)},
                  {"inertia", mass.I},
                  {"fixtures", Json::array()}};
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            const b2Filter& filter = f->GetFilterData();
            body["fixtures"].push_back({{"shape", DescribeShape(*f->GetShape())},
                                        {"density", f->GetDensity()},
                                        {"friction", f->GetFriction()},
                                        {"restitution", f->GetRestitution()},
                                        {"sensor", f->IsSensor()},
                                        {"filter", {filter.categoryBits, filter.maskBits, filter.groupIndex}}});
        }
        j["bodies"].push_back(std::move(body));
    }
    // Runs after the body loop, when `index` already knows both ends of each joint.
    for (b2Joint* joint = world.GetJointList(); joint != nullptr; joint = joint->GetNext()) {
        Json d{{"type", static_cast<int>(joint->GetType())},
               {"a", index[joint->GetBodyA()]},
               {"b", index[joint->GetBodyB()]},
               {"collideConnected", joint->GetCollideConnected()}};
        switch (joint->GetType()) {
            case e_weldJoint: {
                const auto* w = static_cast<const b2WeldJoint*>(joint);
                d.update({{"anchorA", Vec(w->GetLocalAnchorA())},
                          {"anchorB", Vec(w->GetLocalAnchorB())},
                          {"referenceAngle", w->GetReferenceAngle()},
                          {"stiffness", w->GetStiffness()},
                          {"damping", w->GetDamping()}});
                break;
            }
            case e_prismaticJoint: {
                const auto* p = static_cast<const b2PrismaticJoint*>(joint);
                d.update({{"anchorA", Vec(p->GetLocalAnchorA())},
                          {"anchorB", Vec(p->GetLocalAnchorB())},
                          {"axis", Vec(p->GetLocalAxisA())},
                          {"referenceAngle", p->GetReferenceAngle()},
                          {"limit", p->IsLimitEnabled()},
                          {"lower", p->GetLowerLimit()},
                          {"upper", p->GetUpperLimit()}});
                break;
            }
            case e_distanceJoint: {
                const auto* l = static_cast<const b2DistanceJoint*>(joint);
                d.update({{"anchorA", Vec(l->GetLocalAnchorA())},
                          {"anchorB", Vec(l->GetLocalAnchorB())},
                          {"length", l->GetLength()},
                          {"minLength", l->GetMinLength()},
                          {"maxLength", l->GetMaxLength()},
                          {"stiffness", l->GetStiffness()},
                          {"damping", l->GetDamping()}});
                break;
            }
            // This continues the for loop and so jumps over the push_back: a joint of another type
            // is left out of the description altogether.
            default: continue;
        }
        j["joints"].push_back(std::move(d));
    }
    return j;
}

// The world `j` describes; `bodies` gets its bodies by their number. They are made last first, so
// that the world lists them in the described order.
std::unique_ptr<b2World> BuildWorld(const Json& j, std::vector<b2Body*>& bodies) {
    auto world = std::make_unique<b2World>(Vec(j.at("gravity")));
    const Json& described = j.at("bodies");
    bodies.assign(described.size(), nullptr);
    // Counts an unsigned index down to 0 without wrapping: with three bodies n is 2, 1, 0.
    // CreateBody puts each new body at the head of the world's list, which therefore ends up as 0,
    // 1, 2.
    for (std::size_t n = described.size(); n-- > 0;) {
        const Json& d = described[n];
        b2BodyDef def;
        def.type = static_cast<b2BodyType>(d.at("type").get<int>());
        def.position = Vec(d.at("position"));
        def.angle = d.at("angle").get<float>();
        def.linearVelocity = Vec(d.at("velocity"));
        def.angularVelocity = d.at("spin").get<float>();
        def.linearDamping = d.at("linearDamping").get<float>();
        def.angularDamping = d.at("angularDamping").get<float>();
        def.gravityScale = d.at("gravityScale").get<float>();
        def.fixedRotation = d.at("fixedRotation").get<bool>();
        def.bullet = d.at("bullet").get<bool>();
        def.awake = d.at("awake").get<bool>();
        def.enabled = d.at("enabled").get<bool>();
        b2Body* body = world->CreateBody(&def);
        for (const Json& f : d.at("fixtures")) {
            const std::unique_ptr<b2Shape> shape = BuildShape(f.at("shape"));
            // A shape that can't be built costs the body that one fixture; the body itself stays,
            // so the numbering holds.
            if (!shape) continue;
            b2FixtureDef fixture;
            // A borrowed pointer is enough: CreateFixture clones the shape, and the original may
            // go at the end of this pass.
            fixture.shape = shape.get();
            fixture.density = f.at("density").get<float>();
            fixture.friction = f.at("friction").get<float>();
            fixture.restitution = f.at("restitution").get<float>();
            fixture.isSensor = f.at("sensor").get<bool>();
            fixture.filter.categoryBits = f.at("filter").at(0).get<std::uint16_t>();
            fixture.filter.maskBits = f.at("filter").at(1).get<std::uint16_t>();
            fixture.filter.groupIndex = f.at("filter").at(2).get<std::int16_t>();
            body->CreateFixture(&fixture);
        }
        // Has to follow the fixtures, since CreateFixture recomputes the mass from the densities
        // and would overwrite these values. Box2D ignores the call for bodies that aren't dynamic.
        const b2MassData mass{d.at("mass").get<float>(), Vec(d.at("center")), d.at("inertia").get<float>()};
        body->SetMassData(&mass);
        bodies[n] = body;
    }
    // Joints come after the bodies because CreateJoint needs both ends to exist. A body number out
    // of range throws.
    for (const Json& d : j.at("joints")) {
        b2Body* a = bodies.at(d.at("a").get<std::size_t>());
        b2Body* b = bodies.at(d.at("b").get<std::size_t>());
        const bool collide = d.at("collideConnected").get<bool>();
        switch (static_cast<b2JointType>(d.at("type").get<int>())) {
            case e_weldJoint: {
                // The local anchors and the reference angle are set directly. The def's Initialize
                // would derive them from where the bodies are now, and so turn whatever stretch or
                // twist the joint has at this moment into its rest pose.
                b2WeldJointDef def;
                def.localAnchorA = Vec(d.at("anchorA"));
                def.localAnchorB = Vec(d.at("anchorB"));
                def.referenceAngle = d.at("referenceAngle").get<float>();
                def.stiffness = d.at("stiffness").get<float>();
                def.damping = d.at("damping").get<float>();
                def.bodyA = a;
                def.bodyB = b;
                def.collideConnected = collide;
                world->CreateJoint(&def);
                break;
            }
            case e_prismaticJoint: {
                b2PrismaticJointDef def;
                def.localAnchorA = Vec(d.at("anchorA"));
                def.localAnchorB = Vec(d.at("anchorB"));
                def.localAxisA = Vec(d.at("axis"));
                def.referenceAngle = d.at("referenceAngle").get<float>();
                def.enableLimit = d.at("limit").get<bool>();
                def.lowerTranslation = d.at("lower").get<float>();
                def.upperTranslation = d.at("upper").get<float>();
                def.bodyA = a;
                def.bodyB = b;
                def.collideConnected = collide;
                world->CreateJoint(&def);
                break;
            }
            case e_distanceJoint: {
                b2DistanceJointDef def;
                def.localAnchorA = Vec(d.at("anchorA"));
                def.localAnchorB = Vec(d.at("anchorB"));
                def.length = d.at("length").get<float>();
                def.minLength = d.at("minLength").get<float>();
                def.maxLength = d.at("maxLength").get<float>();
                def.stiffness = d.at("stiffness").get<float>();
                def.damping = d.at("damping").get<float>();
                def.bodyA = a;
                def.bodyB = b;
                def.collideConnected = collide;
                world->CreateJoint(&def);
                break;
            }
            default: break;
        }
    }
    return world;
}

}  // namespace

// The random number keeps folders of benchmarks running at the same time apart.
TempFolder::TempFolder()
    : path(std::filesystem::temp_directory_path() / ("retroburn-bench-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failure there and doesn't throw, which in a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// Opens the level and lets a Pilot steer it for kWarmUpFrames frames without a window. The
// callback may be empty; otherwise it runs before the steering of each frame. The pilot's time is
// the frame number times the frame length and not a clock reading, so it doesn't depend on how
// fast the machine is. The engine needs its content registered beforehand.
void WarmUp(Engine& engine, Stage stage, int level, const std::function<void(int frame)>& eachFrame) {
    OpenLevel(engine, stage, level);
    const FlightRun run{stage, level, true, {}, kWarmUpSeconds, {}, {}};
    Pilot pilot(run);
    HeadlessBackend piloted([&](std::uint64_t frame, InputState& input) {
        if (eachFrame) eachFrame(static_cast<int>(frame));
        pilot.Steer(static_cast<double>(frame) * HeadlessBackend::kFrameSeconds, input);
    });
    RunLoop(engine, piloted, kWarmUpFrames);
}

// Tries the level numbers 0 to 39 of both stages and passes over those without a file. Bodies are
// counted after the warm-up, so those that appear in flight count too. On a tie the level found
// first stays, and if none qualifies the result keeps its body count of -1.
LevelChoice BusiestLevel(bool needsShower) {
    LevelChoice busiest;
    busiest.bodies = -1;
    for (const Stage stage : {Stage::moon, Stage::mars}) {
        for (int level = 0; level < 40; ++level) {
            if (!std::filesystem::exists(AssetDir() / LevelFileName(stage, level))) continue;
            const LogCapture quiet;
            // Declared before the engine, so that it is destroyed after it and the folder is still
            // there while the engine shuts down.
            const TempFolder data;
            Engine engine({data.Path()});
            RegisterContent(engine);
            WarmUp(engine, stage, level);
            if (needsShower && engine.ActiveScene().Root().GetComponentsInChildren<MeteoritSpawner>().empty()) continue;
            const int bodies = engine.System<PhysicsWorld>().World().GetBodyCount();
            if (bodies > busiest.bodies) busiest = {stage, level, bodies};
        }
    }
    return busiest;
}

// Takes the values by copy because nth_element reorders them. For an even count it gives the upper
// of the two middle values and not their mean: for 1, 2, 3, 4 the index is 4 / 2 = 2, so the
// result is 3. No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The copy shares nothing with `source`. User data and listeners are not part of the description,
// so stepping the copy calls none of the game's code.
std::unique_ptr<b2World> CopyWorld(b2World& source) {
    std::map<const b2Body*, int> index;
    std::vector<b2Body*> bodies;
    return BuildWorld(DescribeWorld(source, index), bodies);
}

// Turns one living meteorite into a template for those to come, then destroys it. The order
// matters: the body's fixtures and shapes go with it, so the shapes are cloned and the fixture
// defs pointed at the clones first. The clones sit behind unique_ptrs, so these pointers stay good
// while `shapes` grows. The caller must not use `meteorite` afterwards.
BareShower::BareShower(b2World& world, b2Body& meteorite, Settings settings)
    : world(world), settings(settings), def(DefOf(meteorite)) {
    for (const b2Fixture* f = meteorite.GetFixtureList(); f != nullptr; f = f->GetNext()) {
        shapes.push_back(CloneShape(*f->GetShape()));
        if (!shapes.back()) continue;
        fixtures.push_back(FixtureDefOf(*f));
        fixtures.back().shape = shapes.back().get();
    }
    world.DestroyBody(&meteorite);
}

// Spawns what is due, removes what has lived out its time, then steps the world, so a new
// meteorite already moves in the step that made it.
void BareShower::Step() {
    const double now = static_cast<double>(step) * kStep;
    // A loop and not an if, so that a spawn time shorter than a step makes several meteorites in
    // one step. The spawn time has to be above zero, or the loop wouldn't end. The small allowance
    // keeps rounding in the two sums from putting a spawn off by a whole step.
    while (now + 1e-7 >= nextSpawn) {
        nextSpawn += settings.spawnTime;
        def.position.Set(std::uniform_real_distribution<float>(settings.leftEdge, settings.rightEdge)(random),
                         settings.height);
        // The sideways speed is drawn evenly between -3.5 and 3.5, the fall is a whole number from
        // -9 to -5 with both ends included. Angle and spin stay those of the template.
        def.linearVelocity.Set(std::uniform_real_distribution<float>(-3.5f, 3.5f)(random),
                               static_cast<float>(std::uniform_int_distribution<int>(-9, -5)(random)));
        b2Body* body = world.CreateBody(&def);
        for (const b2FixtureDef& fixture : fixtures) body->CreateFixture(&fixture);
        live.emplace_back(body, step);
    }
    // `live` is in order of spawning, so the oldest is at the front and the loop can stop at the
    // first one that is still young. One made in step 0 goes in step 600, before the world moves,
    // and so has been through exactly 600 world steps.
    while (!live.empty() && step - live.front().second >= kMeteoriteSteps) {
        world.DestroyBody(live.front().first);
        live.erase(live.begin());
    }
    // The iteration counts are the game's own, so that the solver is asked for the same work per
    // step.
    world.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    ++step;
}

// The thrust pushes along the engine's own y axis: at angle 0 the force is (0, thrust). It is
// applied anew in each step and before the world moves, because Box2D by default clears forces
// once a step is done.
void BareLevel::Step(bool mainEngine) {
    if (mainEngine && engine != nullptr)
        engine->ApplyForceToCenter(thrust * b2Rot(engine->GetAngle()).GetYAxis(), true);
    // The shower steps the world itself, so only one of the two branches may do it; running both
    // would advance the level twice.
    if (shower) {
        shower->Step();
    } else {
        world->Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    }
}

// The keys "engine" with "thrust", and "shower", are written only if the scene has such a thing,
// and ReadBareLevel goes by their presence. If there are several spawners, the first one's
// settings are used.
std::string DescribeBareLevel(Engine& engine) {
    std::map<const b2Body*, int> index;
    // Comes first because it fills `index`, in which the engine and the meteorites are looked up
    // below.
    Json j{{"world", DescribeWorld(engine.System<PhysicsWorld>().World(), index)}};
    if (const Rocket* rocket = Rocket::Instance.Get()) {
        const GameObject* part = rocket->data.refEngine.Get();
        if (Rigidbody2D* body = part != nullptr ? part->GetComponent<Rigidbody2D>() : nullptr) {
            j["engine"] = index[&body->Body()];
            // Only the y part is kept, as BareLevel::Step applies the thrust along the engine's y
            // axis.
            j["thrust"] = rocket->EngineForce().y;
        }
    }
    const auto spawners = engine.ActiveScene().Root().GetComponentsInChildren<MeteoritSpawner>();
    if (spawners.empty()) return j.dump();
    const MeteoritSpawner::Data& s = spawners.front()->data;
    j["shower"] = {{"spawnTime", s.spawnTime},
                   {"leftEdge", s.leftEdge},
                   {"rightEdge", s.rightEdge},
                   {"height", s.height},
                   {"meteorites", Json::array()}};
    for (const MeteoritController* meteorite :
         engine.ActiveScene().Root().GetComponentsInChildren<MeteoritController>()) {
        if (Rigidbody2D* body = meteorite->Object().GetComponent<Rigidbody2D>()) {
            j["shower"]["meteorites"].push_back(index[&body->Body()]);
        }
    }
    return j.dump();
}

BareLevel ReadBareLevel(const std::string& description) {
    const Json j = Json::parse(description);
    std::vector<b2Body*> bodies;
    BareLevel bare{BuildWorld(j.at("world"), bodies), nullptr};
    if (j.contains("engine")) {
        bare.engine = bodies.at(j.at("engine").get<std::size_t>());
        bare.thrust = j.at("thrust").get<float>();
    }
    // Without a falling meteorite there is nothing to copy, so the level gets no shower and
    // BareLevel::Step moves the world directly.
    if (!j.contains("shower") || j["shower"]["meteorites"].empty()) return bare;
    // The meteorites already falling go; the shower makes its own from the start, copies of the
    // first.
    const Json& shower = j["shower"];
    b2Body* prototype = bodies.at(shower["meteorites"][0].get<std::size_t>());
    // Starts at 1 because the BareShower constructor destroys number 0, the prototype, once it has
    // copied it.
    for (std::size_t n = 1; n < shower["meteorites"].size(); ++n) {
        bare.world->DestroyBody(bodies.at(shower["meteorites"][n].get<std::size_t>()));
    }
    // The shower works on the b2World itself, which stays where it is on the heap when `bare` is
    // moved, since only the owning pointer changes hands.
    bare.shower = std::make_unique<BareShower>(
        *bare.world, *prototype,
        BareShower::Settings{shower.at("spawnTime").get<float>(), shower.at("leftEdge").get<float>(),
                             shower.at("rightEdge").get<float>(), shower.at("height").get<float>()});
    return bare;
}

BareLevel BuildBareLevel(Engine& engine) { return ReadBareLevel(DescribeBareLevel(engine)); }

// Starts the commands without waiting in between, then collects them as they end; result n belongs
// to command n. All times count from one start taken before the first spawn, so a later command's
// time includes the starting of the earlier ones. A command that could not be started keeps the
// default values of ProcessRun.
std::vector<ProcessRun> RunProcesses(const std::vector<Command>& commands) {
    // Sized once and never resized, because the reader threads hold references into it.
    std::vector<ProcessRun> runs(commands.size());
    std::map<pid_t, std::size_t> running;
    std::vector<std::thread> readers;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t n = 0; n < commands.size(); ++n) {
        std::vector<char*> argv;
        // posix_spawn wants char* but doesn't change the strings, which belong to `commands` and
        // outlive the call. The first argument has to be a path, as posix_spawn doesn't search
        // PATH.
        for (const std::string& arg : commands[n].args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = commands[n].output.empty() ? std::string("/dev/null") : commands[n].output.string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int report[2] = {-1, -1};
        // O_CLOEXEC closes both pipe ends in the child when it starts its program. The copy that
        // dup2 makes at kReportFd doesn't inherit that flag, so it is the one end the child keeps.
        if (commands[n].report && pipe2(report, O_CLOEXEC) == 0) {
            posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
        }
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned == 0) running[pid] = n;
        if (report[1] < 0) continue;
        // The parent has to let go of its write end, or the reader would never see the end of the
        // pipe. If the spawn failed, this leaves no writer and the reader finishes at once.
        close(report[1]);
        // Read to the end, so that the child never waits on a full pipe.
        readers.emplace_back([fd = report[0], &line = runs[n].firstLine, start] {
            char bytes[4096];
            ssize_t got = 0;
            while ((got = read(fd, bytes, sizeof bytes)) > 0) {
                // 0 stands for no line yet, so only the first newline sets the time, taken when
                // the chunk holding it has been read. The loop reads on after that.
                if (line == 0.0 && std::memchr(bytes, '\n', static_cast<std::size_t>(got)) != nullptr)
                    line = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            close(fd);
        });
    }
    while (!running.empty()) {
        int status = 0;
        rusage usage{};
        // Waits for whichever child ends next, so each gets its end time as it happens and not in
        // the order of the commands. wait4 also hands over the resource use of just that child.
        const pid_t pid = wait4(-1, &status, 0, &usage);
        const auto found = running.find(pid);
        if (pid <= 0) break;
        // A child of this process that wasn't started here can turn up too; it is passed over.
        if (found == running.end()) continue;
        ProcessRun& run = runs[found->second];
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        // User and system time added up, which for a child with several threads can be more than
        // the elapsed seconds.
        run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        run.peakKilobytes = usage.ru_maxrss;
        // An exit status is 0 to 255, so -1 marks a child ended by a signal without being mistaken
        // for one.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        running.erase(found);
    }
    // The readers write into `runs`, so they have to be done before it is returned. Each ends when
    // the last holder of its pipe's write end has closed it.
    for (std::thread& reader : readers) reader.join();
    return runs;
}

ProcessRun RunProcess(const std::vector<std::string>& args, const std::filesystem::path& output) {
    return RunProcesses({{args, output}}).front();
}

// Follows the link Linux keeps to the running executable, so the result depends neither on how the
// program was called nor on the working directory. Throws if the link can't be read.
std::string OwnPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

}  // namespace rb::bench
