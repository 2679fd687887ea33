/*
 * Opens an SDL window with a renderer, runs a counted number of frames through a callback while
 * timing them, and tears everything down again. RunFloorWindow sets the order: Open, then the
 * caller's `prepare`, which so has a live renderer to work with, then RunPaced, with the
 * destructor last. The opening time, the frame stamps and the sleep deadlines are all nanoseconds
 * of one monotonic clock, so they can be compared and subtracted.
 */
#include "bench/floors/plain_window.hpp"

#include <time.h>

#include <cstring>
#include <string>

namespace rb::bench {
namespace {

// Whole nanoseconds, rounded down to 16666666: sixty periods fall 40 ns short of a second.
constexpr long long kPeriod = 1000000000LL / 60;

long long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void SleepUntil(long long deadline) {
    const timespec t{static_cast<time_t>(deadline / 1000000000LL), static_cast<long>(deadline % 1000000000LL)};
    // The deadline is absolute, so a sleep cut short by a signal waits again for the same moment
    // with nothing to recompute, and one already past returns at once.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {}
}

void Silence(void*, Uint8* stream, int bytes) { std::memset(stream, 0, static_cast<std::size_t>(bytes)); }

}  // namespace

bool PlainWindow::Open(const char* title, int x, int y, int width, int height, Uint32 flags, bool sound) {
    // Taken before SDL starts, so the first frame's interval also covers the startup and
    // `prepare`.
    opened = Now();
    // As the game's window: without a graphics card the software renderer's pictures go straight
    // to the display server, not through an emulated OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (sound ? SDL_INIT_AUDIO : 0);
    if (SDL_InitSubSystem(systems) != 0) return false;
    // Set only once SDL has started; after any later failure the destructor frees just what
    // exists.
    started = systems;
    window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (window == nullptr) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return false;
    if (!sound) return true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Silence;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) return false;
    // SDL opens audio devices paused; the callback runs only from here on.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

PlainWindow::~PlainWindow() {
    if (device != 0) SDL_CloseAudioDevice(device);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (started != 0) SDL_QuitSubSystem(started);
}

void PlainWindow::RunPaced(int frames, std::FILE* times, const std::function<void(int frame)>& draw) {
    long long previous = opened;
    long long due = Now();
    for (int frame = 1; frame <= frames; ++frame) {
        const long long start = Now();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {}
        draw(frame);
        SDL_RenderPresent(renderer);
        const long long end = Now();
        if (times != nullptr) {
            std::fprintf(times, "%d %.3f %.3f\n", frame, static_cast<double>(end - start) / 1e6,
                         static_cast<double>(start - previous) / 1e6);
        }
        // The first frame's line goes out at once, as the game's does.
        if (times != nullptr && frame == 1) std::fflush(times);
        previous = start;
        due += kPeriod;
        // A period of 16.7 ms and a frame ending at 40 ms: the deadline moves to 40, the next to
        // 56.7, so lost frames are not made up in a burst.
        if (due < end) due = end;
        SleepUntil(due);
    }
}

bool ReadFloorArgs(int argc, char** argv, FloorArgs& args) {
    if (argc < 2) return false;
    args.frames = std::atoi(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sound") args.sound = true;
        if (arg == "--frame-times" && i + 1 < argc) args.timesPath = argv[++i];
        if (arg == "--data-dir" && i + 1 < argc) args.dataDir = argv[++i];
    }
    // atoi gives 0 for text that is no number, so that is refused here too.
    return args.frames > 0;
}

int RunFloorWindow(const FloorArgs& args, const std::function<bool(PlainWindow&)>& prepare,
                   const std::function<void(PlainWindow&, int frame)>& draw) {
    PlainWindow window;
    if (!window.Open("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, args.sound)) {
        std::fprintf(stderr, "the floor's window did not open: %s\n", SDL_GetError());
        return 1;
    }
    if (!prepare(window)) return 1;
    std::FILE* times = args.timesPath != nullptr ? std::fopen(args.timesPath, "w") : nullptr;
    window.RunPaced(args.frames, times, [&](int frame) { draw(window, frame); });
    if (times != nullptr) std::fclose(times);
    return 0;
}

}  // namespace rb::bench
