// One frame of game logic and physics on the busiest shipped level, against its floor: a bare Box2D
// world holding the same bodies, fixtures and joints, stepped as often. The second case makes the
// busiest level with a meteorite shower rain every 0.05 s, so that 150 and more bodies fly.
// Prints the median of each and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/bench_support.hpp"
#include "content/content.hpp"
#include "flight/meteorit_spawner.hpp"
#include "flight/rocket.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"

namespace {

using namespace rb;

// A shower this dense keeps about 200 meteorites in the air.
constexpr float kDenseSpawnTime = 0.05f;

void MeasureFrames(benchmark::State& state, bool dense) {
    static const bench::LevelChoice busiest = bench::BusiestLevel();
    static const bench::LevelChoice showered = bench::BusiestLevel(true);
    const bench::LevelChoice& level = dense ? showered : busiest;
    const LogCapture quiet;
    const bench::TempFolder data;
    Engine engine({data.Path()});
    RegisterContent(engine);
    // The spawner starts raining on its first frame, after the level's objects were created.
    const int listener = engine.SubscribeSceneLoaded([dense](Scene& scene) {
        if (!dense) return;
        for (MeteoritSpawner* spawner : scene.Root().GetComponentsInChildren<MeteoritSpawner>()) {
            spawner->data.spawnTime = kDenseSpawnTime;
        }
    });
    bench::WarmUp(engine, level.stage, level.level);
    engine.UnsubscribeSceneLoaded(listener);
    // From here on no key is held: only the game itself runs.
    if (Rocket* rocket = Rocket::Instance.Get()) rocket->UserInput = {};
    HeadlessBackend idle;

    using Clock = std::chrono::steady_clock;
    std::vector<double> gameUs;
    std::vector<double> bareUs;
    std::unique_ptr<b2World> bare;
    int frame = 0;
    for (auto _ : state) {
        // The bare world is copied afresh every second, so it holds what the level holds now
        // (meteorites come and go); its first step, which makes the contacts, is not timed.
        if (frame++ % 60 == 0) {
            bare = bench::CopyWorld(engine.System<PhysicsWorld>().World());
            bare->Step(1.0f / 60.0f, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        }
        const auto t0 = Clock::now();
        RunLoop(engine, idle, 1);
        const auto t1 = Clock::now();
        bare->Step(1.0f / 60.0f, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        const auto t2 = Clock::now();
        gameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double game = bench::Median(gameUs);
    const double floor = bench::Median(bareUs);
    state.SetLabel(std::string(StageDisplayName(level.stage)) + " " + std::to_string(level.level) + ", " +
                   std::to_string(engine.System<PhysicsWorld>().World().GetBodyCount()) + " bodies");
    state.counters["frame_us"] = game;
    state.counters["floor_us"] = floor;
    state.counters["ratio"] = floor > 0.0 ? game / floor : 0.0;
}

void BM_FrameBusiestLevel(benchmark::State& state) { MeasureFrames(state, false); }
void BM_FrameManyBodies(benchmark::State& state) { MeasureFrames(state, true); }

BENCHMARK(BM_FrameBusiestLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameManyBodies)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
