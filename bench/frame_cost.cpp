// One frame of game logic and physics on the busiest shipped level, against its floor: a bare Box2D
// world holding the same bodies, fixtures and joints, stepped as often. The second case makes the
// busiest level with a meteorite shower rain every 0.05 s, so that 150 and more bodies fly.
// The third flies the busiest level beside the ghost of its best landing and times the ghost's own
// work in the frame: taking its pose from the replay's stored ones. Re-flying the landing in a
// second world instead would cost at least one more step of a world like the floor's, so the
// floor's step is printed beside it.
// Prints the median of each and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/flight_run.hpp"
#include "bench/support/bench_support.hpp"
#include "content/content.hpp"
#include "flight/flight_recorder.hpp"
#include "flight/ghost.hpp"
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

// The ghost's work is far below the clock's grain: timed over this many poses at a time.
constexpr int kGhostRounds = 100;

// Leaves the autopilot's landing on `level` in `dataDir` as the level's best replay.
void KeepBestLanding(const std::filesystem::path& dataDir, const bench::LevelChoice& level) {
    Engine engine({dataDir});
    RegisterContent(engine);
    FlightRun run;
    run.stage = level.stage;
    run.level = level.level;
    run.autopilot = true;
    Fly(engine, run);
}

void MeasureFrames(benchmark::State& state, bool dense, bool ghost = false) {
    static const bench::LevelChoice busiest = bench::BusiestLevel();
    static const bench::LevelChoice showered = bench::BusiestLevel(true);
    const bench::LevelChoice& level = dense ? showered : busiest;
    const LogCapture quiet;
    const bench::TempFolder data;
    if (ghost) KeepBestLanding(data.Path(), level);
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
    std::vector<double> ghostUs;
    Ghost* shown = ghost ? Ghost::Instance.Get() : nullptr;
    if (ghost && (shown == nullptr || !shown->Best())) state.SkipWithError("no ghost to measure");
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
        if (shown != nullptr) {
            const std::size_t steps = FlightRecorder::Instance->Recording().steps.size();
            const auto t3 = Clock::now();
            for (int i = 0; i < kGhostRounds; ++i) shown->FollowTo(steps + static_cast<std::size_t>(i % 7));
            const auto t4 = Clock::now();
            ghostUs.push_back(std::chrono::duration<double, std::micro>(t4 - t3).count() / kGhostRounds);
        }
    }
    const double game = bench::Median(gameUs);
    const double floor = bench::Median(bareUs);
    state.SetLabel(std::string(StageDisplayName(level.stage)) + " " + std::to_string(level.level) + ", " +
                   std::to_string(engine.System<PhysicsWorld>().World().GetBodyCount()) + " bodies");
    state.counters["frame_us"] = game;
    state.counters["floor_us"] = floor;
    state.counters["ratio"] = floor > 0.0 ? game / floor : 0.0;
    if (ghost) {
        const double poses = bench::Median(ghostUs);
        state.counters["ghost_us"] = poses;
        state.counters["ghost_share_pct"] = game > 0.0 ? 100.0 * poses / game : 0.0;
    }
}

void BM_FrameBusiestLevel(benchmark::State& state) { MeasureFrames(state, false); }
void BM_FrameManyBodies(benchmark::State& state) { MeasureFrames(state, true); }
void BM_FrameWithGhost(benchmark::State& state) { MeasureFrames(state, false, true); }

BENCHMARK(BM_FrameBusiestLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithGhost)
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
