// The cost of one frame of the busiest shipped level (game logic and physics) against a bare Box2D
// world holding the same bodies, fixtures and joints, stepped as often. Prints both and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

#include "content/content.hpp"
#include "content/levels.hpp"
#include "flight/rocket.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/storage/data_dir.hpp"
#include "tools/autopilot.hpp"
#include "tools/flight_run.hpp"

namespace {

using namespace rb;

constexpr double kWarmUpSeconds = 12.0;

// An engine flying one level: the autopilot until the level is decided or the warm-up is over,
// then no input at all, so only the game itself runs.
struct Flight {
    explicit Flight(Stage stage, int level) : engine(EngineConfig{std::filesystem::temp_directory_path() / "retroburn-bench"}) {
        RegisterContent(engine);
        engine.prefs.SetInt("Stage", static_cast<int>(stage));
        engine.prefs.SetInt("Level", level);
        engine.prefs.SetInt("Tutorial", 0);
        engine.LoadScene("Game");
        Autopilot autopilot;
        HeadlessBackend piloted([&](std::uint64_t, InputState&) { autopilot.Drive(); });
        for (int i = 0; i < static_cast<int>(kWarmUpSeconds * 60.0); ++i) RunLoop(engine, piloted, 1);
        if (Rocket* rocket = Rocket::Instance.Get()) rocket->UserInput = {};
    }
    int Bodies() { return engine.System<PhysicsWorld>().World().GetBodyCount(); }
    void Frame() { RunLoop(engine, idle, 1); }

    LogCapture quiet;
    Engine engine;
    HeadlessBackend idle;
};

// The shipped level with the most bodies after the warm-up.
std::pair<Stage, int> BusiestLevel() {
    std::pair<Stage, int> busiest{Stage::moon, 0};
    int most = -1;
    for (const Stage stage : {Stage::moon, Stage::mars}) {
        for (int level = 0; level < 40; ++level) {
            if (!std::filesystem::exists(AssetDir() / LevelFileName(StageDisplayName(stage), level))) continue;
            Flight flight(stage, level);
            if (flight.Bodies() > most) {
                most = flight.Bodies();
                busiest = {stage, level};
            }
        }
    }
    return busiest;
}

// A copy of every body, fixture and joint of `source`, with no listeners.
std::unique_ptr<b2World> Copy(b2World& source) {
    auto world = std::make_unique<b2World>(source.GetGravity());
    std::map<const b2Body*, b2Body*> bodies;
    for (const b2Body* b = source.GetBodyList(); b != nullptr; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.awake = b->IsAwake();
        def.enabled = b->IsEnabled();
        b2Body* copy = world->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2FixtureDef fixture;
            fixture.shape = f->GetShape();
            fixture.density = f->GetDensity();
            fixture.friction = f->GetFriction();
            fixture.restitution = f->GetRestitution();
            fixture.filter = f->GetFilterData();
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

void FrameAgainstBareWorld(benchmark::State& state) {
    static const std::pair<Stage, int> level = BusiestLevel();
    Flight flight(level.first, level.second);
    using Clock = std::chrono::steady_clock;
    constexpr float kStep = 1.0f / 60.0f;
    Clock::duration game{};
    Clock::duration physics{};
    std::unique_ptr<b2World> bare;
    int frame = 0;
    for (auto _ : state) {
        // The bare world is copied afresh every second, so it holds what the level holds now
        // (meteorites come and go); its first step, which makes the contacts, is not timed.
        if (frame++ % 60 == 0) {
            bare = Copy(flight.engine.System<PhysicsWorld>().World());
            bare->Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        }
        const auto t0 = Clock::now();
        flight.Frame();
        const auto t1 = Clock::now();
        bare->Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        const auto t2 = Clock::now();
        game += t1 - t0;
        physics += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double gameUs = std::chrono::duration<double, std::micro>(game).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(physics).count() / n;
    state.SetLabel(std::string(StageDisplayName(level.first)) + " " + std::to_string(level.second) + ", " +
                   std::to_string(flight.Bodies()) + " bodies");
    state.counters["frame_us"] = gameUs;
    state.counters["bare_box2d_us"] = bareUs;
    state.counters["ratio"] = gameUs / bareUs;
}

BENCHMARK(FrameAgainstBareWorld)->Unit(benchmark::kMicrosecond)->Iterations(30000);

}  // namespace
