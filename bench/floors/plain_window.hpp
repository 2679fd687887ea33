#pragma once

// A window of SDL alone, for the floors the game's window is measured against: opened as the game
// opens its own, optionally with a sound device playing silence, and frames presented at 60 a
// second on an absolute grid of deadlines as the game paces them.
#include <SDL.h>

#include <cstdio>
#include <functional>

namespace rb::bench {

class PlainWindow {
public:
    PlainWindow() = default;
    ~PlainWindow();
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    // Starts SDL's video (and with `sound` its audio, the device playing silence) and opens the
    // window with the renderer SDL_RENDER_DRIVER asks for, else an accelerated one, else software.
    bool Open(const char* title, int x, int y, int width, int height, Uint32 flags, bool sound);
    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }

    // Runs `frames` frames, each: the events polled, `draw(frame)` (1, 2, ...), the picture
    // presented; then the next frame waits for its deadline (after an overrun it starts at once).
    // With `times`, writes one line per frame as the game's --frame-times does: the frame's number,
    // its work and the interval since the frame before (the first: since Open), in milliseconds.
    void RunPaced(int frames, std::FILE* times, const std::function<void(int frame)>& draw);

private:
    Uint32 started = 0;  // SDL subsystems this window started
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_AudioDeviceID device = 0;
    long long opened = 0;  // ns on the monotonic clock
};

// The arguments every floor window takes: FRAMES [--sound] [--frame-times FILE], and with
// `dataDir` also --data-dir DIR. False when FRAMES is missing.
struct FloorArgs {
    int frames = 0;
    bool sound = false;
    const char* timesPath = nullptr;
    const char* dataDir = nullptr;
};
bool ReadFloorArgs(int argc, char** argv, FloorArgs& args);

// Opens the floor's window as the game opens its first (1280 x 720, resizable, centred) and runs
// its frames, writing the frame times the arguments ask for; the process's exit status.
int RunFloorWindow(const FloorArgs& args, const std::function<bool(PlainWindow&)>& prepare,
                   const std::function<void(PlainWindow&, int frame)>& draw);

}  // namespace rb::bench
