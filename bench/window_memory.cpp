// Peak memory of the game's window process flying the busiest shipped level for 15 s (past the
// meteorite shower's fill) and writing its last frame as PNG, against its floor: a bare SDL window of
// the same size and renderer drawing as many plain frames and writing its last one the same way.
// Each plain frame holds a blended rectangle and a small picture, the two kinds of drawing a game
// frame is made of: the first draw of any kind makes the renderer build its shaders, which costs a
// Mesa OpenGL process about 11 MB (its shader compiler's code), so a window that only clears would
// charge that to the game. That window is measured too and printed beside the floor. Once with SDL's
// software renderer, once with the renderer the game picks. Prints the median peak of each, their
// ratio and the difference the goal is about. Needs a display (Xvfb):
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_window_memory
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_support.hpp"
#include "platform/backend/sdl/png_file.hpp"

namespace {

using namespace rb;

constexpr const char* kFloorFlag = "--bare-window";
constexpr const char* kClearingFlag = "--clearing-window";
constexpr int kFrames = 900;

// The window as the game opens it, presented `frames` times, cleared and, when `draws`, with a
// blended rectangle and a small blended picture on it; the last frame saved.
int RunFloor(int frames, bool draws, const char* screenshot) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return 1;
    constexpr int kSide = 64;
    std::vector<Uint32> pixels(kSide * kSide, 0xc0e08040u);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (picture == nullptr) return 1;
    SDL_UpdateTexture(picture, nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const SDL_Rect rectangle{100, 100, 200, 120};
    const SDL_Rect at{400, 100, 2 * kSide, 2 * kSide};
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {}
        SDL_SetRenderDrawColor(renderer, 40, 20, 60, 255);
        SDL_RenderClear(renderer);
        if (draws) {
            SDL_SetRenderDrawColor(renderer, 220, 120, 60, 160);
            SDL_RenderFillRect(renderer, &rectangle);
            SDL_RenderCopy(renderer, picture, nullptr, &at);
        }
        SDL_RenderPresent(renderer);
    }
    SDL_RenderClear(renderer);
    std::vector<std::uint32_t> shot(1280 * 720);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, shot.data(), 1280 * 4);
    std::string error;
    WritePng(screenshot, 1280, 720, shot, error);
    SDL_DestroyTexture(picture);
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
    const std::vector<std::string> game{RETROBURN_EXECUTABLE,
                                        "--data-dir",
                                        data.Path().string(),
                                        "--stage",
                                        StageDisplayName(level.stage),
                                        "--level",
                                        std::to_string(level.level),
                                        "--autopilot",
                                        "--frames",
                                        std::to_string(kFrames),
                                        "--screenshot",
                                        shot};
    const std::vector<std::string> floor{bench::OwnPath(), kFloorFlag, std::to_string(kFrames), shot};
    const std::vector<std::string> clearing{bench::OwnPath(), kClearingFlag, std::to_string(kFrames), shot};
    std::vector<double> gameMb;
    std::vector<double> floorMb;
    std::vector<double> clearingMb;
    for (auto _ : state) {
        const bench::ProcessRun run = bench::RunProcess(game);
        const bench::ProcessRun bare = bench::RunProcess(floor);
        const bench::ProcessRun cleared = bench::RunProcess(clearing);
        if (run.status != 0 || bare.status != 0 || cleared.status != 0) {
            state.SkipWithError(
                "the window or its floor failed; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"");
            return;
        }
        gameMb.push_back(static_cast<double>(run.peakKilobytes) / 1024.0);
        floorMb.push_back(static_cast<double>(bare.peakKilobytes) / 1024.0);
        clearingMb.push_back(static_cast<double>(cleared.peakKilobytes) / 1024.0);
    }
    const double peak = bench::Median(gameMb);
    const double bare = bench::Median(floorMb);
    state.counters["peak_MB"] = peak;
    state.counters["floor_MB"] = bare;
    state.counters["ratio"] = bare > 0.0 ? peak / bare : 0.0;
    state.counters["extra_MB"] = peak - bare;
    state.counters["clearing_MB"] = bench::Median(clearingMb);
    state.counters["extra_over_clearing_MB"] = peak - bench::Median(clearingMb);
    state.SetLabel(std::string(StageDisplayName(level.stage)) + " " + std::to_string(level.level) +
                   (software ? ", software renderer" : ", the game's renderer"));
}

void BM_WindowMemorySoftware(benchmark::State& state) { MeasureMemory(state, true); }
void BM_WindowMemoryGamePick(benchmark::State& state) { MeasureMemory(state, false); }

BENCHMARK(BM_WindowMemorySoftware)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);
BENCHMARK(BM_WindowMemoryGamePick)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && (std::string(argv[1]) == kFloorFlag || std::string(argv[1]) == kClearingFlag)) {
        return RunFloor(std::atoi(argv[2]), std::string(argv[1]) == kFloorFlag, argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
