// One frame of game logic and physics against its floor, a bare Box2D world holding the same
// bodies, fixtures and joints, stepped as often.
// - The busiest shipped level (about 18 bodies): the floor is a copy of the level's world made
//   afresh every second.
// - The busiest level with a meteorite shower, its shower made to rain 200, 1000 and 3000
//   meteorites at a time. The floor is a bare world that lived through the same churn: built from
//   the level when its shower starts and stepped beside it from then on, its own shower making and
//   destroying as many meteorites (the plainest way, one body each). Beside it, `fresh_floor_us`:
//   a copy made afresh every second, which never lived through any churn.
// - The busiest level beside the ghost of its best landing, with the ghost's own work in the frame:
//   taking its pose from the replay's stored ones. Re-flying the landing in a second world instead
//   would cost at least one more step of a world like the floor's, so the floor's step is printed
//   beside it.
// The measured frames are of a flight in progress: the autopilot flies on from the warm-up (its
// steering untimed). On the level as it is, a flight that ends starts again, untimed (`restarts`
// counts them), so no frame shows a rocket that landed or crashed under its panel.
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
#include "flight/meteorit_controller.hpp"
#include "flight/meteorit_spawner.hpp"
#include "flight/rocket.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"

namespace {

using namespace rb;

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

double Us(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// `meteorites`: 0 for the level as it is, else its shower made to keep that many in the air.
void MeasureFrames(benchmark::State& state, int meteorites, bool ghost = false) {
    static const bench::LevelChoice busiest = bench::BusiestLevel();
    static const bench::LevelChoice showered = bench::BusiestLevel(true);
    const bool churned = meteorites > 0;
    const bench::LevelChoice& level = churned ? showered : busiest;
    const LogCapture quiet;
    const bench::TempFolder data;
    if (ghost) KeepBestLanding(data.Path(), level);
    Engine engine({data.Path()});
    RegisterContent(engine);
    // The spawner starts raining on its first frame, after the level's objects were created.
    const int listener = engine.SubscribeSceneLoaded([meteorites](Scene& scene) {
        if (meteorites == 0) return;
        for (MeteoritSpawner* spawner : scene.Root().GetComponentsInChildren<MeteoritSpawner>()) {
            spawner->data.spawnTime = MeteoritController::kLifetime / static_cast<float>(meteorites);
        }
    });
    // The shower's first meteorite falls in the second frame: the churned floor starts there.
    bench::BareLevel lived;
    const auto start = [&] {
        bench::WarmUp(engine, level.stage, level.level, [&](int frame) {
            if (!churned || frame < 2) return;
            if (frame == 2) lived = bench::BuildBareLevel(engine);
            lived.Step();
        });
    };
    start();
    if (churned && !lived.shower) state.SkipWithError("the level has no shower to churn");
    // The measured frames are a flight in progress: the autopilot flies on as in the warm-up, its
    // steering outside the timed frame. On the level as it is, a flight that ends (the rocket
    // landed or lost, a panel up) starts again, untimed, with a warm-up of its own. In a shower the
    // rocket may be hit: the shower and its floor go on, since a new warm-up there would take far
    // longer than the frames.
    FlightRun flown;
    flown.stage = level.stage;
    flown.level = level.level;
    flown.autopilot = true;
    auto pilot = std::make_unique<Pilot>(flown);
    int flightFrame = bench::kWarmUpFrames;
    HeadlessBackend idle;

    using Clock = std::chrono::steady_clock;
    std::vector<double> gameUs;
    std::vector<double> freshUs;
    std::vector<double> livedUs;
    std::vector<double> ghostUs;
    Ghost* shown = ghost ? Ghost::Instance.Get() : nullptr;
    if (ghost && (shown == nullptr || !shown->Best())) state.SkipWithError("no ghost to measure");
    std::unique_ptr<b2World> fresh;
    int frame = 0;
    int restarts = 0;
    for (auto _ : state) {
        const Rocket* rocket = Rocket::Instance.Get();
        const bool flying = rocket != nullptr && !rocket->DisableMovement();
        if (!flying && !churned) {
            start();
            pilot = std::make_unique<Pilot>(flown);
            flightFrame = bench::kWarmUpFrames;
            frame = 0;
            ++restarts;
            if (ghost) shown = Ghost::Instance.Get();
        }
        if (flying || !churned) {
            pilot->Steer(static_cast<double>(flightFrame++) * HeadlessBackend::kFrameSeconds, engine.input);
        }
        // The fresh copy holds what the level holds now (meteorites come and go); its first step,
        // which makes the contacts, is not timed.
        if (frame++ % 60 == 0) {
            fresh = bench::CopyWorld(engine.System<PhysicsWorld>().World());
            fresh->Step(1.0f / 60.0f, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        }
        const auto t0 = Clock::now();
        RunLoop(engine, idle, 1);
        const auto t1 = Clock::now();
        fresh->Step(1.0f / 60.0f, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        const auto t2 = Clock::now();
        gameUs.push_back(Us(t1 - t0));
        freshUs.push_back(Us(t2 - t1));
        if (churned) {
            lived.Step();
            livedUs.push_back(Us(Clock::now() - t2));
        }
        if (shown != nullptr) {
            const std::size_t steps = FlightRecorder::Instance->Recording().steps.size();
            const auto t3 = Clock::now();
            for (int i = 0; i < kGhostRounds; ++i) shown->FollowTo(steps + static_cast<std::size_t>(i % 7));
            ghostUs.push_back(Us(Clock::now() - t3) / kGhostRounds);
        }
    }
    const double game = bench::Median(gameUs);
    const double floor = bench::Median(churned ? livedUs : freshUs);
    state.SetLabel(std::string(StageDisplayName(level.stage)) + " " + std::to_string(level.level) + ", " +
                   std::to_string(engine.System<PhysicsWorld>().World().GetBodyCount()) + " bodies" +
                   (churned ? ", churned floor" : ""));
    state.counters["frame_us"] = game;
    state.counters["floor_us"] = floor;
    state.counters["ratio"] = floor > 0.0 ? game / floor : 0.0;
    state.counters["restarts"] = restarts;
    engine.UnsubscribeSceneLoaded(listener);
    if (churned) {
        state.counters["fresh_floor_us"] = bench::Median(freshUs);
        state.counters["floor_bodies"] = lived.world ? lived.world->GetBodyCount() : 0;
    }
    if (ghost) {
        const double poses = bench::Median(ghostUs);
        state.counters["ghost_us"] = poses;
        state.counters["ghost_share_pct"] = game > 0.0 ? 100.0 * poses / game : 0.0;
    }
}

void BM_FrameBusiestLevel(benchmark::State& state) { MeasureFrames(state, 0); }
void BM_FrameManyBodies(benchmark::State& state) { MeasureFrames(state, static_cast<int>(state.range(0))); }
void BM_FrameWithGhost(benchmark::State& state) { MeasureFrames(state, 0, true); }

BENCHMARK(BM_FrameBusiestLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_FrameWithGhost)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_FrameManyBodies)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
// Each repetition flies its own warm-up, which at these sizes takes far longer than the frames.
BENCHMARK(BM_FrameManyBodies)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace
