// Peak memory of the game's window process flying the busiest shipped level for 15 s (past the
// meteorite shower's fill) and writing its last frame as PNG, against its floor: a bare SDL window of
// the same size and renderer presenting as many cleared frames and writing its last one the same
// way. Once with SDL's software renderer, once with the renderer the game picks. Prints the median
// peak of each, their ratio and the difference the goal is about. Needs a display (Xvfb):
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_window_memory
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_support.hpp"

namespace {

using namespace rb;

constexpr const char* kFloorFlag = "--bare-window";
constexpr int kFrames = 900;

// The window as the game opens it, cleared and presented `frames` times, the last frame saved.
int RunFloor(int frames, const char* screenshot) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return 1;
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 40, 20, 60, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    SDL_RenderClear(renderer);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    IMG_SavePNG(surface, screenshot);
    SDL_FreeSurface(surface);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

void MeasureMemory(benchmark::State& state, bool software) {
    static const bench::LevelChoice level = bench::BusiestLevel();
    if (software) {
        setenv("SDL_RENDER_DRIVER", "software", 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    const bench::TempFolder data;
    const std::string shot = (data.Path() / "frame.png").string();
    const std::vector<std::string> game{RETROBURN_EXECUTABLE, "--data-dir", data.Path().string(),
                                        "--stage", StageDisplayName(level.stage), "--level", std::to_string(level.level),
                                        "--autopilot", "--frames", std::to_string(kFrames), "--screenshot", shot};
    const std::vector<std::string> floor{bench::OwnPath(), kFloorFlag, std::to_string(kFrames), shot};
    std::vector<double> gameMb;
    std::vector<double> floorMb;
    for (auto _ : state) {
        const bench::ProcessRun run = bench::RunProcess(game);
        const bench::ProcessRun bare = bench::RunProcess(floor);
        if (run.status != 0 || bare.status != 0) {
            state.SkipWithError("the window or its floor failed; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"");
            return;
        }
        gameMb.push_back(static_cast<double>(run.peakKilobytes) / 1024.0);
        floorMb.push_back(static_cast<double>(bare.peakKilobytes) / 1024.0);
    }
    const double peak = bench::Median(gameMb);
    const double bare = bench::Median(floorMb);
    state.counters["peak_MB"] = peak;
    state.counters["floor_MB"] = bare;
    state.counters["ratio"] = bare > 0.0 ? peak / bare : 0.0;
    state.counters["extra_MB"] = peak - bare;
    state.SetLabel(std::string(StageDisplayName(level.stage)) + " " + std::to_string(level.level) +
                   (software ? ", software renderer" : ", the game's renderer"));
}

void BM_WindowMemorySoftware(benchmark::State& state) { MeasureMemory(state, true); }
void BM_WindowMemoryGamePick(benchmark::State& state) { MeasureMemory(state, false); }

BENCHMARK(BM_WindowMemorySoftware)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);
BENCHMARK(BM_WindowMemoryGamePick)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == kFloorFlag) return RunFloor(std::atoi(argv[2]), argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
