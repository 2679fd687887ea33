// The bare window the window benchmarks measure the game against: SDL alone opens a window as the
// game opens it (800 x 480, the renderer SDL_RENDER_DRIVER asks for, else an accelerated one, else
// software) and, with --sound, a sound device playing silence, then presents FRAMES cleared frames
// paced at 60 a second on an absolute grid of deadlines (after an overrun the next frame starts at
// once). --frame-times FILE writes one line per frame as the game's --frame-times does: the
// frame's number, its work and the interval since the frame before, in milliseconds.
//   bare_window FRAMES [--sound] [--frame-times FILE]
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long long kPeriod = 1000000000LL / 60;

long long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void SleepUntil(long long deadline) {
    const timespec t{static_cast<time_t>(deadline / 1000000000LL), static_cast<long>(deadline % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {}
}

void Silence(void*, Uint8* stream, int bytes) { std::memset(stream, 0, static_cast<std::size_t>(bytes)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int frames = std::atoi(argv[1]);
    bool sound = false;
    const char* timesPath = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--sound") sound = true;
        if (std::string(argv[i]) == "--frame-times" && i + 1 < argc) timesPath = argv[++i];
    }
    const long long opened = Now();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (sound ? SDL_INIT_AUDIO : 0)) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return 1;
    SDL_AudioDeviceID device = 0;
    if (sound) {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = Silence;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device == 0) return 1;
        SDL_PauseAudioDevice(device, 0);
    }
    std::FILE* times = timesPath != nullptr ? std::fopen(timesPath, "w") : nullptr;
    long long previous = opened;
    long long due = Now();
    for (int frame = 1; frame <= frames; ++frame) {
        const long long start = Now();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {}
        SDL_SetRenderDrawColor(renderer, 20, 24, 40, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        const long long end = Now();
        if (times != nullptr) {
            std::fprintf(times, "%d %.3f %.3f\n", frame, static_cast<double>(end - start) / 1e6,
                         static_cast<double>(start - previous) / 1e6);
        }
        previous = start;
        due += kPeriod;
        if (due < end) due = end;
        SleepUntil(due);
    }
    if (times != nullptr) std::fclose(times);
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
