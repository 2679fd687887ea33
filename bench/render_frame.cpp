// One rendered frame of the busiest level: the draw list collected from the scene, rasterised by
// SDL's software renderer and presented, in a window under Xvfb. Prints the median frame time and
// its share of the 16.7 ms a frame has at 60 frames per second. Skips itself without a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "content/content.hpp"
#include "content/levels.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/storage/data_dir.hpp"
#include "tools/flight_run.hpp"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
// Seconds flown before measuring, so the exhaust and the meteorites are out.
constexpr int kWarmUpFrames = 240;

class TempFolder {
public:
    TempFolder() : path(std::filesystem::temp_directory_path() / ("retroburn-bench-" + std::to_string(std::random_device()()))) {}
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

struct LevelChoice {
    rb::Stage stage = rb::Stage::moon;
    int level = 0;
    std::size_t vertices = 0;
};

std::size_t Vertices(const rb::DrawList& list) {
    std::size_t n = 0;
    for (const rb::DrawCommand& command : list.commands) n += command.text ? 4 : command.vertices.size();
    return n;
}

// The level whose frame after the warm-up draws the most, flown by the autopilot without a window.
LevelChoice Busiest() {
    LevelChoice best;
    for (const rb::Stage stage : {rb::Stage::moon, rb::Stage::mars}) {
        const std::string name = rb::StageDisplayName(stage);
        for (int level = 0; std::filesystem::exists(rb::AssetDir() / rb::LevelFileName(name, level)); ++level) {
            TempFolder data;
            rb::Engine engine({data.path});
            rb::RegisterContent(engine);
            rb::OpenLevel(engine, stage, level);
            rb::FlightRun run{stage, level, true, {}, 120.0};
            rb::Pilot pilot(run);
            rb::HeadlessBackend backend([&](std::uint64_t frame, rb::InputState& input) {
                pilot.Steer(static_cast<double>(frame) / 60.0, input);
            });
            rb::RunLoop(engine, backend, kWarmUpFrames);
            rb::DrawList list;
            rb::CollectDrawList(engine, list);
            if (Vertices(list) > best.vertices) best = {stage, level, Vertices(list)};
        }
    }
    return best;
}

void BM_RenderBusiestLevel(benchmark::State& state) {
    rb::LogCapture quiet;
    const LevelChoice choice = Busiest();
    // Xvfb has no graphics card: SDL's own software renderer, unless SDL_RENDER_DRIVER names another.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    TempFolder data;
    rb::Engine engine({data.path});
    rb::RegisterContent(engine);
    std::string error;
    rb::SdlOptions options;
    options.fixedStep = true;
    auto window = rb::SdlBackend::Open(options, error);
    if (!window) {
        state.SkipWithError((error + "; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"").c_str());
        return;
    }
    rb::OpenLevel(engine, choice.stage, choice.level);
    rb::FlightRun run{choice.stage, choice.level, true, {}, 120.0};
    rb::Pilot pilot(run);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        window->BeginFrame(engine);
        pilot.Steer(engine.time.sceneTime, engine.input);
        engine.RunFrame(window->FrameSeconds());
        window->EndFrame(engine);
    }

    std::vector<double> frameMs;
    for (auto _ : state) {
        window->BeginFrame(engine);
        pilot.Steer(engine.time.sceneTime, engine.input);
        engine.RunFrame(window->FrameSeconds());
        const auto start = std::chrono::steady_clock::now();
        window->EndFrame(engine);
        const std::chrono::duration<double> drawn = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(drawn.count());
        frameMs.push_back(drawn.count() * 1000.0);
    }
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["budget_pct"] = median / kBudgetMs * 100.0;
    state.SetLabel(std::string(rb::StageDisplayName(choice.stage)) + " level " + std::to_string(choice.level) + ", " +
                   std::to_string(choice.vertices) + " vertices, renderer " + window->RendererName());
}
BENCHMARK(BM_RenderBusiestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
