// The windowed flight's floor: a plain SDL program drawing the flight's own pictures in the window
// the bare window opens (bench/floors/plain_window.hpp), paced the same way. Before its first
// frame it flies moon level 1 with the autopilot without a window at the window's size for
// FRAMES frames, as the game's window flies it from `--stage moon --level 0 --autopilot` (the
// landing, then the win panel), and keeps every frame's draw list with every picture uploaded and
// every text rasterised; its frames then draw those lists in turn. So its frame times are those of
// drawing and presenting the same pictures the plainest way, on the same machine at the same time.
//   flight_window FRAMES --data-dir DIR [--sound] [--frame-times FILE]
#include <cstdio>

#include "app/flight_run.hpp"
#include "bench/floors/plain_drawer.hpp"
#include "content/content.hpp"
#include "platform/core/engine.hpp"

int main(int argc, char** argv) {
    using namespace rb;
    bench::FloorArgs args;
    if (!bench::ReadFloorArgs(argc, argv, args) || args.dataDir == nullptr) {
        std::fprintf(stderr, "usage: flight_window FRAMES --data-dir DIR [--sound] [--frame-times FILE]\n");
        return 2;
    }
    Engine engine({args.dataDir});
    RegisterContent(engine);
    return bench::RunRecordedFloor(args, engine, 0, [&args](Engine& game, bench::DrawListRecorder& recorder) {
        FlightRun run;
        run.stage = Stage::moon;
        run.level = 0;
        run.autopilot = true;
        OpenLevel(game, run.stage, run.level);
        Pilot pilot(run);
        PilotedBackend piloted(recorder, pilot);
        RunLoop(game, piloted, args.frames);
    });
}
