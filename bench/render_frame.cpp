// One rendered frame of the busiest shipped level after the meteorite shower has filled up: the
// draw list collected from the scene (world, game screen texts), rasterised and presented in a
// window under Xvfb, once with SDL's software renderer and once with the renderer the game picks.
// The floor is a plain SDL program drawing the same frame's draw list in a window of its own with
// the same renderer, in the same run: every picture uploaded once and every text rasterised once
// (then kept), meshes sent with SDL_RenderGeometry, texts copied, panels as three rectangles and
// four fans. Prints the medians, their ratio and the frame's share of the 16.7 ms a frame has at
// 60 frames per second. Skips itself without a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render_frame
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/flight_run.hpp"
#include "bench/floors/plain_drawer.hpp"
#include "bench/floors/plain_window.hpp"
#include "bench/support/bench_support.hpp"
#include "content/content.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/draw_list.hpp"

namespace {

using namespace rb;

constexpr double kBudgetMs = 1000.0 / 60.0;

// Both windows live in this process and SDL hands their events to whoever polls: the plain
// window's own (it loses the focus to the game's window) are dropped, or the game would take them
// for its own and pause the flight.
class DroppingEventsOf {
public:
    explicit DroppingEventsOf(SDL_Window* window) : id(SDL_GetWindowID(window)) { SDL_SetEventFilter(Drop, &id); }
    ~DroppingEventsOf() { SDL_SetEventFilter(nullptr, nullptr); }
    DroppingEventsOf(const DroppingEventsOf&) = delete;
    DroppingEventsOf& operator=(const DroppingEventsOf&) = delete;

private:
    Uint32 id;
    static int Drop(void* id, SDL_Event* event) {
        return event->type == SDL_WINDOWEVENT && event->window.windowID == *static_cast<Uint32*>(id) ? 0 : 1;
    }
};

// Frames of one scene in `window`, the drawing and presenting of each timed (milliseconds).
template <class Steer>
std::vector<double> DrawFrames(SdlBackend& window, Engine& engine, int count, const Steer& steer) {
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        window.BeginFrame(engine);
        steer();
        engine.RunFrame(Backend::kFrameSeconds);
        const auto start = std::chrono::steady_clock::now();
        window.EndFrame(engine);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return ms;
}

void MeasureRendering(benchmark::State& state, bool software) {
    static const bench::LevelChoice level = bench::BusiestLevel();
    const LogCapture quiet;
    // Xvfb has no graphics card: the game's own pick there is what SDL finds first (OpenGL on Mesa).
    if (software) {
        setenv("SDL_RENDER_DRIVER", "software", 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    const bench::TempFolder data;
    Engine engine({data.Path()});
    RegisterContent(engine);
    std::string error;
    SdlOptions options;
    options.fixedStep = true;
    // The plain window opens first, so that the game's window has the focus: losing it would
    // pause the flight.
    bench::PlainWindow plainWindow;
    if (!plainWindow.Open("plain", 0, 0, options.place.width, options.place.height, 0, false)) {
        state.SkipWithError("the plain window did not open; run it under xvfb-run -a");
        return;
    }
    const DroppingEventsOf dropping(plainWindow.Window());
    bench::PlainDrawer plain(plainWindow.Renderer());
    auto window = SdlBackend::Open(options, error);
    if (!window) {
        state.SkipWithError((error + "; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"").c_str());
        return;
    }
    OpenLevel(engine, level.stage, level.level);
    const FlightRun run{level.stage, level.level, true, {}, 120.0, {}, {}};
    Pilot pilot(run);
    const auto steer = [&] { pilot.Steer(engine.time.sceneTime, engine.input); };
    DrawFrames(*window, engine, bench::kWarmUpFrames, steer);

    DrawList shown;
    std::vector<double> frameMs;
    std::vector<double> floorMs;
    for (auto _ : state) {
        const std::vector<double> one = DrawFrames(*window, engine, 1, steer);
        state.SetIterationTime(one.front() / 1000.0);
        frameMs.push_back(one.front());
        // The same frame's draw list, collected again (not timed) and drawn the plain way.
        CollectDrawList(engine, shown);
        const auto start = std::chrono::steady_clock::now();
        plain.Draw(shown);
        SDL_RenderPresent(plainWindow.Renderer());
        floorMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::size_t texts = 0;
    for (const DrawCommand& command : shown.commands) texts += command.text ? 1 : 0;

    const double median = bench::Median(frameMs);
    const double floor = bench::Median(floorMs);
    state.counters["frame_ms"] = median;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = floor > 0.0 ? median / floor : 0.0;
    state.counters["budget_pct"] = median / kBudgetMs * 100.0;
    state.counters["texts"] = static_cast<double>(texts);
    state.SetLabel(std::string(StageDisplayName(level.stage)) + " " + std::to_string(level.level) + ", renderer " +
                   window->RendererName() + ", " + std::to_string(texts) + " texts");
}

void BM_RenderSoftware(benchmark::State& state) { MeasureRendering(state, true); }
void BM_RenderGamePick(benchmark::State& state) { MeasureRendering(state, false); }

BENCHMARK(BM_RenderSoftware)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_RenderGamePick)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace
