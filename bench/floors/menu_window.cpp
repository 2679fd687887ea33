// The main menu's floor: a plain SDL program drawing the menu's own draw lists in the window the
// bare window opens (bench/floors/plain_window.hpp), paced the same way. Before its first frame
// it runs the game's main menu without a window at the window's size for kMenuFrames frames and
// keeps the draw lists of the frames after the first kSkipped, with every picture uploaded and
// every text rasterised; its frames then draw those lists in turn, so that only drawing and
// presenting are left. What it does before its first frame is the same for any FRAMES, so the
// difference of two runs of different lengths is drawing alone.
//   menu_window FRAMES --data-dir DIR [--sound] [--frame-times FILE]
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/floors/plain_drawer.hpp"
#include "bench/floors/plain_window.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/screen.hpp"

namespace {

using namespace rb;

// As the menu benchmark measures the game's menu: its frames after the first 120 of 600.
constexpr int kMenuFrames = 600;
constexpr int kSkipped = 120;

// Runs the menu as the window would, keeping each frame's draw list after the skipped ones.
class Recorder : public HeadlessBackend {
public:
    explicit Recorder(bench::PlainDrawer& drawer) : drawer(drawer) {}
    std::vector<DrawList> lists;

    bool BeginFrame(Engine& engine) override {
        if (!HeadlessBackend::BeginFrame(engine)) return false;
        // A window's backend on a desktop: keys, not touches, as the game's window starts.
        engine.input.touchMode = false;
        return true;
    }
    void EndFrame(Engine& engine) override {
        if (++frames <= kSkipped) return;
        CollectDrawList(engine, lists.emplace_back());
        drawer.Prepare(lists.back());
    }

private:
    bench::PlainDrawer& drawer;
    int frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bench::FloorArgs args;
    if (!bench::ReadFloorArgs(argc, argv, args) || args.dataDir == nullptr) {
        std::fprintf(stderr, "usage: menu_window FRAMES --data-dir DIR [--sound] [--frame-times FILE]\n");
        return 2;
    }
    Engine engine({args.dataDir});
    RegisterContent(engine);
    std::unique_ptr<bench::PlainDrawer> drawer;
    std::vector<DrawList> lists;
    return bench::RunFloorWindow(
        args,
        [&](bench::PlainWindow& window) {
            int width = 1;
            int height = 1;
            SDL_GetRendererOutputSize(window.Renderer(), &width, &height);
            Screen::SetSize(width, height);
            drawer = std::make_unique<bench::PlainDrawer>(window.Renderer());
            engine.LoadScene(Constants::Scene_MainMenu);
            Recorder recorder(*drawer);
            RunLoop(engine, recorder, kMenuFrames);
            lists = std::move(recorder.lists);
            return !lists.empty();
        },
        [&](bench::PlainWindow&, int frame) {
            drawer->Draw(lists[static_cast<std::size_t>(frame - 1) % lists.size()]);
        });
}
