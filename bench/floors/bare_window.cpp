// The bare window the window benchmarks measure the game against: SDL alone opens a window as the
// game opens its first (1280 x 720, the renderer SDL_RENDER_DRIVER asks for, else an accelerated
// one, else software) and, with --sound, a sound device playing silence, then presents FRAMES
// cleared frames paced at 60 a second on an absolute grid of deadlines (after an overrun the next
// frame starts at once). --frame-times FILE writes one line per frame as the game's --frame-times does: the
// frame's number, its work and the interval since the frame before, in milliseconds.
//   bare_window FRAMES [--sound] [--frame-times FILE]
#include "bench/floors/plain_window.hpp"

int main(int argc, char** argv) {
    rb::bench::FloorArgs args;
    if (!rb::bench::ReadFloorArgs(argc, argv, args)) return 2;
    return rb::bench::RunFloorWindow(
        args, [](rb::bench::PlainWindow&) { return true; },
        [](rb::bench::PlainWindow& window, int) {
            SDL_SetRenderDrawColor(window.Renderer(), 20, 24, 40, 255);
            SDL_RenderClear(window.Renderer());
        });
}
