#pragma once

// A frame's draw list drawn the plainest way SDL offers: every picture uploaded once and every
// text rasterised once (then kept), upright quads of a picture copied as sprites, other meshes
// sent with SDL_RenderGeometry, texts copied (a text with a gradient as a quad with its corners'
// colours), panels as three rectangles and four fans.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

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

}  // namespace rb::bench
