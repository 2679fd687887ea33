/*
 * Draws the engine's draw lists with plain SDL calls, and records such lists from a game run to
 * draw them again later. RunRecordedFloor ties the two together: once the window is open it runs
 * the game through a DrawListRecorder, which collects a list at the end of a frame and has the
 * PlainDrawer prepare it, and then the window's frames draw the kept lists in turn. The drawer
 * caches textures and fonts under keys that Prepare and Draw build alike, so the slow uploading
 * and rasterising is done before drawing starts.
 */
#include "bench/floors/plain_drawer.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/core/engine.hpp"
#include "platform/render/screen.hpp"

namespace rb::bench {
namespace {

// Texts need the DejaVu fonts in this folder. Without them FontOf gives null, and the texts are
// left out while the rest is drawn.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr int kFanSegments = 8;

// Clamped first, because a value outside 0..255 would wrap in the cast: 1.2 becomes 255. Halves
// round up, so 0.5 gives 128.
SDL_Color Bytes(Color c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// At least 1, since a font cannot be opened at size 0. Prepare and DrawTextOf both round through
// this and OutlineOf; rounding differently in one of them would miss the cache.
int PixelSizeOf(const DrawText& text) { return std::max(1, static_cast<int>(std::lround(text.pixelSize))); }
// An outline under half a pixel rounds to 0 and is not drawn.
int OutlineOf(const DrawText& text) { return static_cast<int>(std::lround(text.outlinePixels)); }

}  // namespace

PlainDrawer::PlainDrawer(SDL_Renderer* renderer) : renderer(renderer) { TTF_Init(); }

// The fonts are closed before TTF_Quit, since SDL_ttf must still be running to close them.
PlainDrawer::~PlainDrawer() {
    for (auto& [picture, texture] : pictures) SDL_DestroyTexture(texture);
    for (auto& [key, texture] : texts) SDL_DestroyTexture(texture);
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
    TTF_Quit();
}

// Follows the same choice as Draw, text before picture, and makes the outline's texture as well as
// the letters'. Panels need nothing, as they are drawn from plain shapes.
void PlainDrawer::Prepare(const DrawList& list) {
    for (const DrawCommand& command : list.commands) {
        if (command.text) {
            const DrawText& text = *command.text;
            if (OutlineOf(text) > 0) TextureOf(text.text, PixelSizeOf(text), text.bold, OutlineOf(text));
            TextureOf(text.text, PixelSizeOf(text), text.bold, 0);
        } else if (command.picture != nullptr) {
            TextureOf(*command.picture);
        }
    }
}

void PlainDrawer::Draw(const DrawList& list) {
    const SDL_Color background = Bytes(list.background);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer);
    // Applies to the filled rectangles of the panels, which would otherwise overwrite what lies
    // beneath them even when half transparent. Textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The list's order is the painting order: later commands cover earlier ones.
    for (const DrawCommand& command : list.commands) {
        if (command.text) {
            DrawTextOf(*command.text);
        } else if (command.panel) {
            DrawPanelOf(*command.panel);
        } else {
            DrawMesh(command);
        }
    }
}

SDL_Texture* PlainDrawer::TextureOf(const Picture& picture) {
    // A reference into the map, so assigning it below fills the cache. The key is the picture's
    // address: a picture must stay alive and unchanged while the drawer uses it, or the old
    // texture is shown.
    SDL_Texture*& texture = pictures[&picture];
    if (texture != nullptr) return texture;
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    // The last argument is the length of a row in bytes, 4 per pixel: 256 for a picture 64 wide.
    SDL_UpdateTexture(texture, nullptr, picture.Pixels().data(), picture.width * 4);
    SDL_SetTextureBlendMode(texture, picture.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture;
}

// Tells whether four vertices can be drawn as a plain copy of part of the picture: an upright
// rectangle, one colour, and a source inside the picture. Anything else gives nothing, and
// DrawMesh falls back to triangles. The corners may come in any order, as they are found by
// position.
std::optional<PlainDrawer::Sprite> PlainDrawer::SpriteOf(const DrawVertex* v, const Picture& picture) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        if (!(v[i].color == v[0].color)) return std::nullopt;
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    const DrawVertex* first = nullptr;  // at the top left
    const DrawVertex* last = nullptr;   // at the bottom right
    for (int i = 0; i < 4; ++i) {
        const bool left = std::fabs(v[i].position.x - x0) < 0.01f;
        const bool top = std::fabs(v[i].position.y - y0) < 0.01f;
        // A corner must lie within a hundredth of a pixel of one side or the other; a turned or
        // slanted quad fails here.
        if (!left && std::fabs(v[i].position.x - x1) >= 0.01f) return std::nullopt;
        if (!top && std::fabs(v[i].position.y - y1) >= 0.01f) return std::nullopt;
        if (v[i].uv.x < 0.0f || v[i].uv.x > 1.0f || v[i].uv.y < 0.0f || v[i].uv.y > 1.0f) return std::nullopt;
        if (left && top) first = &v[i];
        if (!left && !top) last = &v[i];
    }
    // A quad without width or height has no separate bottom right corner, so `last` stays null and
    // it is refused.
    if (first == nullptr || last == nullptr) return std::nullopt;
    const float w = static_cast<float>(picture.width);
    const float h = static_cast<float>(picture.height);
    // SDL wants a source of positive size, so mirroring goes into the flip flags. With a picture
    // 64 wide, u 0.5 at the left and 0.25 at the right, the source starts at pixel 16, is 16 wide
    // and is flipped horizontally.
    const float u0 = std::min(first->uv.x, last->uv.x);
    const float v0 = std::min(first->uv.y, last->uv.y);
    const SDL_Rect from{static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(v0 * h)),
                        static_cast<int>(std::lround(std::fabs(last->uv.x - first->uv.x) * w)),
                        static_cast<int>(std::lround(std::fabs(last->uv.y - first->uv.y) * h))};
    const SDL_FRect to{x0, y0, x1 - x0, y1 - y0};
    const int flip =
        (last->uv.x < first->uv.x ? SDL_FLIP_HORIZONTAL : 0) | (last->uv.y < first->uv.y ? SDL_FLIP_VERTICAL : 0);
    return Sprite{from, to, flip, Bytes(v[0].color)};
}

void PlainDrawer::DrawMesh(const DrawCommand& command) {
    const std::size_t quads = command.vertices.size() / 4;
    // Only a mesh of separate quads, 4 vertices and 6 indices apiece, can go as sprites: 8
    // vertices with 12 indices are two. The counts are all that is checked of the indices.
    if (command.picture != nullptr && !command.oneMesh && quads * 4 == command.vertices.size() &&
        command.indices.size() == quads * 6) {
        sprites.clear();
        for (std::size_t q = 0; q < quads; ++q) {
            const std::optional<Sprite> sprite = SpriteOf(&command.vertices[q * 4], *command.picture);
            if (!sprite) break;
            sprites.push_back(*sprite);
        }
        // All or nothing: one unfit quad sends the whole mesh to the triangles below, so nothing
        // is drawn twice.
        if (sprites.size() == quads) {
            SDL_Texture* texture = TextureOf(*command.picture);
            for (const Sprite& sprite : sprites) {
                // The tint belongs to the shared texture and outlasts the copy, so it is set anew
                // before each sprite.
                SDL_SetTextureColorMod(texture, sprite.color.r, sprite.color.g, sprite.color.b);
                SDL_SetTextureAlphaMod(texture, sprite.color.a);
                SDL_RenderCopyExF(renderer, texture, &sprite.from, &sprite.to, 0.0, nullptr,
                                  static_cast<SDL_RendererFlip>(sprite.flip));
            }
            return;
        }
    }
    vertices.clear();
    for (const DrawVertex& v : command.vertices) {
        vertices.push_back({{v.position.x, v.position.y}, Bytes(v.color), {v.uv.x, v.uv.y}});
    }
    // Here the colour comes from the vertices; SDL ignores the texture's tint for geometry.
    // Without a picture the triangles are plain colour.
    SDL_RenderGeometry(renderer, command.picture != nullptr ? TextureOf(*command.picture) : nullptr, vertices.data(),
                       static_cast<int>(vertices.size()), command.indices.data(),
                       static_cast<int>(command.indices.size()));
}

// The box is cut into parts that do not overlap, since a see-through colour would show darker or
// lighter where it is laid twice. A box of 100 x 40 with radius 10 gives a middle of 100 x 20,
// strips of 80 x 10 above and below, and four quarter circles.
void PlainDrawer::DrawPanelOf(const DrawPanel& panel) {
    const SDL_Color c = Bytes(panel.color);
    const float r = panel.radius;
    const Rect& b = panel.box;
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect middle{b.x, b.y + r, b.width, b.height - 2.0f * r};
    const SDL_FRect top{b.x + r, b.y, b.width - 2.0f * r, r};
    const SDL_FRect bottom{b.x + r, b.y + b.height - r, b.width - 2.0f * r, r};
    SDL_RenderFillRectF(renderer, &middle);
    // With radius 0 the middle was already the whole box.
    if (r <= 0.0f) return;
    SDL_RenderFillRectF(renderer, &top);
    SDL_RenderFillRectF(renderer, &bottom);
    vertices.clear();
    // Centre and starting angle of each quarter circle. As y grows downwards, 180 to 270 degrees
    // sweeps from the left to the top, which is the top left corner.
    const float corners[4][3] = {{b.x + r, b.y + r, 180.0f},
                                 {b.x + b.width - r, b.y + r, 270.0f},
                                 {b.x + b.width - r, b.y + b.height - r, 0.0f},
                                 {b.x + r, b.y + b.height - r, 90.0f}};
    for (const auto& [x, y, from] : corners) {
        // Eight triangles of 11.25 degrees from the centre to the rim; the four corners come to 96
        // vertices.
        for (int i = 0; i < kFanSegments; ++i) {
            const float a0 = (from + 90.0f * static_cast<float>(i) / kFanSegments) * 3.14159265f / 180.0f;
            const float a1 = (from + 90.0f * static_cast<float>(i + 1) / kFanSegments) * 3.14159265f / 180.0f;
            vertices.push_back({{x, y}, c, {0, 0}});
            vertices.push_back({{x + r * std::cos(a0), y + r * std::sin(a0)}, c, {0, 0}});
            vertices.push_back({{x + r * std::cos(a1), y + r * std::sin(a1)}, c, {0, 0}});
        }
    }
    // Without indices SDL takes the vertices three at a time.
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

TTF_Font* PlainDrawer::FontOf(int size, bool bold, int outline) {
    TTF_Font*& font = fonts[{size, bold, outline}];
    // The outline is a setting of the font itself, so it is part of the key. A font that failed to
    // open stays null and is tried again at the next call.
    if (font != nullptr) return font;
    font = TTF_OpenFont((std::string(kFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).c_str(), size);
    if (font != nullptr) TTF_SetFontOutline(font, outline);
    return font;
}

// The text rasterised white, coloured when it is copied.
SDL_Texture* PlainDrawer::TextureOf(const std::string& text, int size, bool bold, int outline) {
    SDL_Texture*& texture = texts[{text, size, bold, outline}];
    // An empty text has nothing to rasterise and yields null, which Copy skips.
    if (texture != nullptr || text.empty()) return texture;
    TTF_Font* font = FontOf(size, bold, outline);
    SDL_Surface* surface = font != nullptr ? TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255}) : nullptr;
    if (surface == nullptr) return nullptr;
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

void PlainDrawer::Copy(SDL_Texture* texture, const DrawText& text, const std::array<Color, 4>& corners, float grow) {
    if (texture == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    float width = static_cast<float>(w);
    float height = static_cast<float>(h);
    // The height is scaled first because it needs the width from before the change: a text of 300
    // x 40 in a box 200 wide becomes 200 x 26.7. Text is only shrunk here, not enlarged.
    if (text.shrinkToFit && text.box.width > 0.0f && width > text.box.width) {
        height *= text.box.width / width;
        width = text.box.width;
    }
    const Vec2 center = text.box.Center();
    const SDL_FRect at{center.x - width * 0.5f - grow, center.y - height * 0.5f - grow, width, height};
    // One colour all over can be a tint on a plain copy; different corners need vertices.
    if (corners[0] == corners[1] && corners[0] == corners[2] && corners[0] == corners[3]) {
        const SDL_Color c = Bytes(corners[0]);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer, texture, nullptr, &at);
        return;
    }
    // A gradient: the corners' colours on the quad's corners.
    const SDL_Vertex quad[4] = {{{at.x, at.y}, Bytes(corners[0]), {0, 0}},
                                {{at.x + at.w, at.y}, Bytes(corners[1]), {1, 0}},
                                {{at.x + at.w, at.y + at.h}, Bytes(corners[3]), {1, 1}},
                                {{at.x, at.y + at.h}, Bytes(corners[2]), {0, 1}}};
    // The vertices go round the quad from the top left while `corners` goes row by row, which is
    // why corners[3] comes before corners[2] above. Both triangles share the diagonal from top
    // left to bottom right.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, quad, 4, indices, 6);
}

void PlainDrawer::DrawTextOf(const DrawText& text) {
    const int size = PixelSizeOf(text);
    const int outline = OutlineOf(text);
    // The outline goes first, so that the letters lie on top of it.
    if (outline > 0) {
        const Color c = text.outlineColor;
        Copy(TextureOf(text.text, size, text.bold, outline), text, {c, c, c, c}, 0.0f);
    }
    Copy(TextureOf(text.text, size, text.bold, 0), text, text.corners, -static_cast<float>(outline));
}

bool DrawListRecorder::BeginFrame(Engine& engine) {
    if (!HeadlessBackend::BeginFrame(engine)) return false;
    // Set after the base class has begun the frame, so that nothing it does there overrides it.
    engine.input.touchMode = false;
    return true;
}

void DrawListRecorder::EndFrame(Engine& engine) {
    // Counts from 1: with 120 skipped, frame 121 is the first kept, and a run of 600 leaves 480
    // lists.
    if (++frames <= skipped) return;
    CollectDrawList(engine, lists.emplace_back());
    drawer.Prepare(lists.back());
}

int RunRecordedFloor(const FloorArgs& args, Engine& engine, int skipped,
                     const std::function<void(Engine&, DrawListRecorder&)>& record) {
    // Kept outside the callbacks because the first fills them and the second draws from them, long
    // after the recorder is gone.
    std::unique_ptr<PlainDrawer> drawer;
    std::vector<DrawList> lists;
    return RunFloorWindow(
        args,
        [&](PlainWindow& window) {
            int width = 1;
            int height = 1;
            SDL_GetRendererOutputSize(window.Renderer(), &width, &height);
            // Must come before the recording, so that the game lays out its frames for the
            // window's real size.
            Screen::SetSize(width, height);
            drawer = std::make_unique<PlainDrawer>(window.Renderer());
            DrawListRecorder recorder(*drawer, skipped);
            record(engine, recorder);
            lists = std::move(recorder.lists);
            // False when no frame got past the skipped ones, as the drawing below takes the frame
            // number modulo the number of lists. With 480 lists, frame 481 shows the first again.
            return !lists.empty();
        },
        [&](PlainWindow&, int frame) { drawer->Draw(lists[static_cast<std::size_t>(frame - 1) % lists.size()]); });
}

}  // namespace rb::bench
