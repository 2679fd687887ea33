#include "bench/support/bench_support.hpp"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <map>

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

extern char** environ;

namespace rb::bench {

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kMeteoriteSteps = 600;  // a meteorite's 10 s of life

std::unique_ptr<b2Shape> CloneShape(const b2Shape& shape) {
    switch (shape.GetType()) {
        case b2Shape::e_circle: return std::make_unique<b2CircleShape>(static_cast<const b2CircleShape&>(shape));
        case b2Shape::e_polygon: return std::make_unique<b2PolygonShape>(static_cast<const b2PolygonShape&>(shape));
        case b2Shape::e_edge: return std::make_unique<b2EdgeShape>(static_cast<const b2EdgeShape&>(shape));
        default: return nullptr;
    }
}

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

std::unique_ptr<b2World> CopyWorld(b2World& source, std::map<const b2Body*, b2Body*>& bodies) {
    auto world = std::make_unique<b2World>(source.GetGravity());
    for (const b2Body* b = source.GetBodyList(); b != nullptr; b = b->GetNext()) {
        const b2BodyDef def = DefOf(*b);
        b2Body* copy = world->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            const b2FixtureDef fixture = FixtureDefOf(*f);
            copy->CreateFixture(&fixture);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        copy->SetMassData(&mass);
        bodies[b] = copy;
    }
    for (b2Joint* j = source.GetJointList(); j != nullptr; j = j->GetNext()) {
        b2Body* a = bodies[j->GetBodyA()];
        b2Body* b = bodies[j->GetBodyB()];
        switch (j->GetType()) {
            case e_weldJoint: {
                const auto* w = static_cast<const b2WeldJoint*>(j);
                b2WeldJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = w->GetLocalAnchorA();
                def.localAnchorB = w->GetLocalAnchorB();
                def.referenceAngle = w->GetReferenceAngle();
                def.stiffness = w->GetStiffness();
                def.damping = w->GetDamping();
                def.collideConnected = j->GetCollideConnected();
                world->CreateJoint(&def);
                break;
            }
            case e_prismaticJoint: {
                const auto* p = static_cast<const b2PrismaticJoint*>(j);
                b2PrismaticJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = p->GetLocalAnchorA();
                def.localAnchorB = p->GetLocalAnchorB();
                def.localAxisA = p->GetLocalAxisA();
                def.referenceAngle = p->GetReferenceAngle();
                def.enableLimit = p->IsLimitEnabled();
                def.lowerTranslation = p->GetLowerLimit();
                def.upperTranslation = p->GetUpperLimit();
                def.collideConnected = j->GetCollideConnected();
                world->CreateJoint(&def);
                break;
            }
            case e_distanceJoint: {
                const auto* d = static_cast<const b2DistanceJoint*>(j);
                b2DistanceJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = d->GetLocalAnchorA();
                def.localAnchorB = d->GetLocalAnchorB();
                def.length = d->GetLength();
                def.minLength = d->GetMinLength();
                def.maxLength = d->GetMaxLength();
                def.stiffness = d->GetStiffness();
                def.damping = d->GetDamping();
                def.collideConnected = j->GetCollideConnected();
                world->CreateJoint(&def);
                break;
            }
            default: break;
        }
    }
    return world;
}

}  // namespace

TempFolder::TempFolder()
    : path(std::filesystem::temp_directory_path() / ("retroburn-bench-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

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

LevelChoice BusiestLevel(bool needsShower) {
    LevelChoice busiest;
    busiest.bodies = -1;
    for (const Stage stage : {Stage::moon, Stage::mars}) {
        for (int level = 0; level < 40; ++level) {
            if (!std::filesystem::exists(AssetDir() / LevelFileName(stage, level))) continue;
            const LogCapture quiet;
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

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::unique_ptr<b2World> CopyWorld(b2World& source) {
    std::map<const b2Body*, b2Body*> bodies;
    return CopyWorld(source, bodies);
}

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

void BareShower::Step() {
    const double now = static_cast<double>(step) * kStep;
    while (now + 1e-7 >= nextSpawn) {
        nextSpawn += settings.spawnTime;
        def.position.Set(std::uniform_real_distribution<float>(settings.leftEdge, settings.rightEdge)(random),
                         settings.height);
        def.linearVelocity.Set(std::uniform_real_distribution<float>(-3.5f, 3.5f)(random),
                               static_cast<float>(std::uniform_int_distribution<int>(-9, -5)(random)));
        b2Body* body = world.CreateBody(&def);
        for (const b2FixtureDef& fixture : fixtures) body->CreateFixture(&fixture);
        live.emplace_back(body, step);
    }
    while (!live.empty() && step - live.front().second >= kMeteoriteSteps) {
        world.DestroyBody(live.front().first);
        live.erase(live.begin());
    }
    world.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    ++step;
}

void BareLevel::Step(bool mainEngine) {
    if (mainEngine && engine != nullptr)
        engine->ApplyForceToCenter(thrust * b2Rot(engine->GetAngle()).GetYAxis(), true);
    if (shower) {
        shower->Step();
    } else {
        world->Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    }
}

BareLevel BuildBareLevel(Engine& engine) {
    std::map<const b2Body*, b2Body*> bodies;
    BareLevel bare{CopyWorld(engine.System<PhysicsWorld>().World(), bodies), nullptr};
    if (const Rocket* rocket = Rocket::Instance.Get()) {
        const GameObject* part = rocket->data.refEngine.Get();
        if (Rigidbody2D* body = part != nullptr ? part->GetComponent<Rigidbody2D>() : nullptr) {
            bare.engine = bodies[&body->Body()];
            bare.thrust = rocket->EngineForce().y;
        }
    }
    const auto spawners = engine.ActiveScene().Root().GetComponentsInChildren<MeteoritSpawner>();
    const auto meteorites = engine.ActiveScene().Root().GetComponentsInChildren<MeteoritController>();
    if (spawners.empty() || meteorites.empty()) return bare;
    Rigidbody2D* meteorite = meteorites.front()->Object().GetComponent<Rigidbody2D>();
    if (meteorite == nullptr) return bare;
    // The meteorites already falling go; the shower makes its own from the start.
    b2Body* prototype = bodies[&meteorite->Body()];
    for (const MeteoritController* other : meteorites) {
        Rigidbody2D* body = other->Object().GetComponent<Rigidbody2D>();
        if (body != nullptr && body != meteorite) bare.world->DestroyBody(bodies[&body->Body()]);
    }
    const MeteoritSpawner::Data& s = spawners.front()->data;
    bare.shower = std::make_unique<BareShower>(*bare.world, *prototype,
                                               BareShower::Settings{s.spawnTime, s.leftEdge, s.rightEdge, s.height});
    return bare;
}

ProcessRun RunProcess(const std::vector<std::string>& args, const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.empty() ? std::string("/dev/null") : output.string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string OwnPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

}  // namespace rb::bench
