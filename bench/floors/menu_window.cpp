// The main menu's floor: a plain SDL program drawing the menu's own draw lists in the window the
// bare window opens (bench/floors/plain_window.hpp), paced the same way. Before its first frame
// it runs the game's main menu without a window at the window's size for kMenuFrames frames and
// keeps the draw lists of the frames after the first kSkipped, with every picture uploaded and
// every text rasterised; its frames then draw those lists in turn, so that only drawing and
// presenting are left. What it does before its first frame is the same for any FRAMES, so the
// difference of two runs of different lengths is drawing alone.
//   menu_window FRAMES --data-dir DIR [--sound] [--frame-times FILE]
#include <cstdio>

#include "bench/floors/plain_drawer.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"

namespace {

using namespace rb;

// As the menu benchmark measures the game's menu: its frames after the first 120 of 600.
constexpr int kMenuFrames = 600;
constexpr int kSkipped = 120;

}  // namespace

int main(int argc, char** argv) {
    bench::FloorArgs args;
    if (!bench::ReadFloorArgs(argc, argv, args) || args.dataDir == nullptr) {
        std::fprintf(stderr, "usage: menu_window FRAMES --data-dir DIR [--sound] [--frame-times FILE]\n");
        return 2;
    }
    Engine engine({args.dataDir});
    RegisterContent(engine);
    return bench::RunRecordedFloor(args, engine, kSkipped, [](Engine& game, bench::DrawListRecorder& recorder) {
        game.LoadScene(Constants::Scene_MainMenu);
        RunLoop(game, recorder, kMenuFrames);
    });
}
