#pragma once

// A frame's draw list drawn the plainest way SDL offers: every picture uploaded once and every
// text rasterised once (then kept), upright quads of a picture copied as sprites, other meshes
// sent with SDL_RenderGeometry, texts copied (a text with a gradient as a quad with its corners'
// colours), panels as three rectangles and four fans.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bench/floors/plain_window.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/render/draw_list.hpp"

namespace rb::bench {

class PlainDrawer {
public:
    explicit PlainDrawer(SDL_Renderer* renderer);
    ~PlainDrawer();
    PlainDrawer(const PlainDrawer&) = delete;
    PlainDrawer& operator=(const PlainDrawer&) = delete;

    // Uploads the pictures and rasterises the texts of `list` not seen before. Draw does it too;
    // done beforehand, the list's pictures need not live until it is drawn.
    void Prepare(const DrawList& list);
    // Draws `list` (not presented).
    void Draw(const DrawList& list);

private:
    struct Sprite {
        SDL_Rect from;
        SDL_FRect to;
        int flip;
        SDL_Color color;
    };

    SDL_Renderer* renderer;
    std::map<const Picture*, SDL_Texture*> pictures;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
    std::map<std::tuple<std::string, int, bool, int>, SDL_Texture*> texts;
    std::vector<SDL_Vertex> vertices;
    std::vector<Sprite> sprites;

    static std::optional<Sprite> SpriteOf(const DrawVertex* v, const Picture& picture);
    SDL_Texture* TextureOf(const Picture& picture);
    SDL_Texture* TextureOf(const std::string& text, int size, bool bold, int outline);
    TTF_Font* FontOf(int size, bool bold, int outline);
    void DrawMesh(const DrawCommand& command);
    void DrawPanelOf(const DrawPanel& panel);
    void Copy(SDL_Texture* texture, const DrawText& text, const std::array<Color, 4>& corners, float grow);
    void DrawTextOf(const DrawText& text);
};

// Runs the game without a window as the game's window runs it on a desktop (keys, not touches),
// keeping the draw list of every frame after the first `skipped`, each prepared by `drawer` as it
// comes: a floor then draws the game's own pictures and texts.
class DrawListRecorder : public HeadlessBackend {
public:
    DrawListRecorder(PlainDrawer& drawer, int skipped) : drawer(drawer), skipped(skipped) {}
    std::vector<DrawList> lists;

    bool BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;

private:
    PlainDrawer& drawer;
    int skipped;
    int frames = 0;
};

// Runs a floor that draws the game's own draw lists in the floor's window: before its first frame,
// `record` runs the game in `engine` without a window at the window's size with the recorder
// (keeping the lists after the first `skipped` frames); the frames then draw those lists in turn,
// paced as the game's. The process's exit status.
int RunRecordedFloor(const FloorArgs& args, Engine& engine, int skipped,
                     const std::function<void(Engine&, DrawListRecorder&)>& record);

}  // namespace rb::bench
