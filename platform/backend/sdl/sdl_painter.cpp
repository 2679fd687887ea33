#include "platform/backend/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

namespace rb {

namespace {

// Debian's fonts-dejavu-core puts them here.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// Text textures unused for this many frames are freed.
constexpr std::uint64_t kTextKeepFrames = 120;
// Sizes are rounded to whole pixels and kept within what reads and what a texture can hold.
constexpr int kMinFontPixels = 4;
constexpr int kMaxFontPixels = 400;
// Pictures drawn at least this large (pixels) get a scaled copy on the software renderer; smaller
// ones (particles, which change size every frame) are scaled as they are drawn.
constexpr int kScaledCopyMinPixels = 256 * 256;
constexpr int kScaledCopyMaxPixels = 4096 * 4096;

// A plain mesh copied from a texture is at most this many pixels (and at most the screen).
constexpr int kMeshCopyMaxPixels = 1024 * 1024;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SDL_Vertex ToSdl(const DrawVertex& v) {
    return SDL_Vertex{SDL_FPoint{v.position.x, v.position.y}, ToSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer(renderer) {
    SDL_RendererInfo info;
    const bool targets = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    software = targets && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Blending a mesh into a transparent texture leaves colours times coverage there, so its copy
    // is blended onto the screen without multiplying by its coverage again; the software renderer
    // blends only in its few fixed ways and draws every mesh as it is.
    premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Texture* probe = targets ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1) : nullptr;
    if (probe == nullptr || SDL_SetTextureBlendMode(probe, premultiplied) != 0) premultiplied = SDL_BLENDMODE_INVALID;
    if (probe != nullptr) SDL_DestroyTexture(probe);
}

SdlPainter::~SdlPainter() {
    for (auto& [picture, texture] : pictures) SDL_DestroyTexture(texture);
    for (auto& [key, text] : texts) SDL_DestroyTexture(text.texture);
    for (auto& [key, copy] : scaled) SDL_DestroyTexture(copy.texture);
    for (auto& [key, copy] : meshCopies) {
        if (copy.texture != nullptr) SDL_DestroyTexture(copy.texture);
    }
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
}

bool SdlPainter::LoadFonts(std::string& error) {
    regularPath = std::string(kFontDir) + "DejaVuSans.ttf";
    boldPath = std::string(kFontDir) + "DejaVuSans-Bold.ttf";
    for (const std::string& path : {regularPath, boldPath}) {
        if (!std::filesystem::exists(path)) {
            error = "the font " + path + " is missing (Debian package fonts-dejavu-core)";
            return false;
        }
    }
    if (Font({24, false, 0}) == nullptr) {
        error = std::string("cannot open ") + regularPath + ": " + TTF_GetError();
        return false;
    }
    return true;
}

SDL_Texture* SdlPainter::PictureTexture(const Picture* picture) {
    if (const auto it = pictures.find(picture); it != pictures.end()) return it->second;
    if (picture->Pixels().size() != static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height)) {
        SDL_Log("the picture %s has no pixels for its size", picture->path.c_str());
        return pictures[picture] = nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                             picture->width, picture->height);
    if (texture != nullptr) {
        SDL_UpdateTexture(texture, nullptr, picture->Pixels().data(), picture->width * 4);
        SDL_SetTextureBlendMode(texture, picture->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
        SDL_Log("cannot make a texture of the picture %s: %s", picture->path.c_str(), SDL_GetError());
    }
    pictures[picture] = texture;
    return texture;
}

SDL_Texture* SdlPainter::ScaledTexture(const Picture* picture, int width, int height) {
    const ScaledKey key{picture, width, height};
    if (auto it = scaled.find(key); it != scaled.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    SDL_Texture* source = PictureTexture(picture);
    if (source == nullptr) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (copy == nullptr) return nullptr;
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    DrawInto(copy, [&] {
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, source, nullptr, nullptr);
        SDL_SetTextureBlendMode(source, blend);
    });
    SDL_SetTextureBlendMode(copy, blend);
    scaled[key] = {copy, width, height, frame};
    return copy;
}

template <class Draw>
void SdlPainter::DrawInto(SDL_Texture* target, const Draw& draw) {
    SDL_Texture* before = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    draw();
    SDL_SetRenderTarget(renderer, before);
}

bool SdlPainter::PaintCopy(const DrawCommand& command) {
    if (premultiplied == SDL_BLENDMODE_INVALID) return false;
    float left = command.vertices.front().position.x;
    float top = command.vertices.front().position.y;
    float right = left;
    float bottom = top;
    for (const DrawVertex& v : command.vertices) {
        left = std::min(left, v.position.x);
        top = std::min(top, v.position.y);
        right = std::max(right, v.position.x);
        bottom = std::max(bottom, v.position.y);
    }
    // Moved by whole pixels, a mesh covers the same pixels by the same shares.
    const Vec2 origin{std::floor(left), std::floor(top)};
    const int width = static_cast<int>(std::ceil(right - origin.x));
    const int height = static_cast<int>(std::ceil(bottom - origin.y));
    if (width <= 0 || height <= 0 || width * height > std::min(kMeshCopyMaxPixels, screenPixels)) return false;
    std::vector<DrawVertex> moved = command.vertices;
    for (DrawVertex& v : moved) v.position = v.position - origin;
    const std::hash<std::string_view> hash;
    const std::size_t key =
        hash({reinterpret_cast<const char*>(moved.data()), moved.size() * sizeof(DrawVertex)}) ^
        (hash({reinterpret_cast<const char*>(command.indices.data()), command.indices.size() * sizeof(int)}) * 31u);
    MeshCopy& copy = meshCopies[key];
    if (copy.vertices != moved || copy.indices != command.indices) {
        // New (or another mesh of the same hash): drawn as it is until it comes again.
        if (copy.texture != nullptr) SDL_DestroyTexture(copy.texture);
        copy = {std::move(moved), command.indices, nullptr, frame};
        return false;
    }
    copy.lastUsed = frame;
    if (copy.texture == nullptr) copy.texture = CopyOf(copy, width, height);
    if (copy.texture == nullptr) return false;
    const SDL_FRect at{origin.x, origin.y, static_cast<float>(width), static_cast<float>(height)};
    SDL_RenderCopyF(renderer, copy.texture, nullptr, &at);
    return true;
}

SDL_Texture* SdlPainter::CopyOf(const MeshCopy& copy, int width, int height) {
    SDL_Texture* canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (canvas == nullptr) return nullptr;
    vertices.clear();
    for (const DrawVertex& v : copy.vertices) vertices.push_back(ToSdl(v));
    // Read back into a plain texture: OpenGL without a graphics card samples one faster than a
    // texture that is also a drawing target.
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    bool read = false;
    DrawInto(canvas, [&] {
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), copy.indices.data(),
                           static_cast<int>(copy.indices.size()));
        read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
    });
    SDL_DestroyTexture(canvas);
    SDL_Texture* texture = read ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height) : nullptr;
    if (texture == nullptr) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, premultiplied);
    return texture;
}

TTF_Font* SdlPainter::Font(const FontKey& key) {
    if (const auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((key.bold ? boldPath : regularPath).c_str(), key.size);
    if (font != nullptr) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(font, key.outline);
    }
    fonts[key] = font;
    return font;
}

const SdlPainter::TextTexture* SdlPainter::Text(const std::string& text, const FontKey& key, int align) {
    TextKey textKey{text, key, align};
    if (auto it = texts.find(textKey); it != texts.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = Font(key);
    if (font == nullptr) return nullptr;
    TTF_SetFontWrappedAlign(font, align);
    // White glyphs: colour, gradient and fading come from the vertices.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (surface == nullptr) return nullptr;
    TextTexture made;
    made.texture = SDL_CreateTextureFromSurface(renderer, surface);
    made.width = surface->w;
    made.height = surface->h;
    made.lastUsed = frame;
    SDL_FreeSurface(surface);
    if (made.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    return &texts.emplace(std::move(textKey), made).first->second;
}

void SdlPainter::Paint(const DrawList& list) {
    screenPixels = list.width * list.height;
    if (list.clear) {
        const SDL_Color bg = ToSdl(list.background);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
    }
    for (const DrawCommand& command : list.commands) {
        if (command.text) {
            PaintText(*command.text);
        } else {
            PaintMesh(command);
        }
    }
}

namespace {

// A quad of a picture mesh (corners top left, top right, bottom right, bottom left) that stands
// upright in one colour: SDL copies those as rectangles, which its software renderer does far
// faster than triangles.
bool Upright(const DrawVertex* q) {
    constexpr float kSlack = 0.01f;  // pixels
    auto same = [](float a, float b) { return std::abs(a - b) < kSlack; };
    return same(q[0].position.y, q[1].position.y) && same(q[2].position.y, q[3].position.y) &&
           same(q[0].position.x, q[3].position.x) && same(q[1].position.x, q[2].position.x) &&
           q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
}

}  // namespace

void SdlPainter::PaintMesh(const DrawCommand& command) {
    if (command.indices.empty()) return;
    SDL_Texture* texture = command.picture != nullptr ? PictureTexture(command.picture) : nullptr;
    if (command.picture != nullptr && texture == nullptr) return;
    if (texture == nullptr && PaintCopy(command)) return;
    if (texture == nullptr || command.oneMesh) {
        vertices.clear();
        for (const DrawVertex& v : command.vertices) vertices.push_back(ToSdl(v));
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), command.indices.data(),
                           static_cast<int>(command.indices.size()));
        return;
    }
    // Picture meshes are quads, four corners each, drawn in order: upright ones as rectangles,
    // runs of turned ones as triangles.
    const int w = command.picture->width;
    const int h = command.picture->height;
    const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    std::vector<int> indices;
    auto flushTurned = [&] {
        if (vertices.empty()) return;
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        vertices.clear();
        indices.clear();
    };
    vertices.clear();
    for (std::size_t i = 0; i + 3 < command.vertices.size(); i += 4) {
        const DrawVertex* q = &command.vertices[i];
        if (!Upright(q)) {
            const int first = static_cast<int>(vertices.size());
            for (int k = 0; k < 4; ++k) vertices.push_back(ToSdl(q[k]));
            for (const int k : quadIndices) indices.push_back(first + k);
            continue;
        }
        flushTurned();
        const float u0 = std::min(q[0].uv.x, q[1].uv.x);
        const float u1 = std::max(q[0].uv.x, q[1].uv.x);
        const float v0 = std::min(q[0].uv.y, q[3].uv.y);
        const float v1 = std::max(q[0].uv.y, q[3].uv.y);
        const SDL_Rect source{static_cast<int>(std::lround(u0 * static_cast<float>(w))), static_cast<int>(std::lround(v0 * static_cast<float>(h))),
                              static_cast<int>(std::lround((u1 - u0) * static_cast<float>(w))),
                              static_cast<int>(std::lround((v1 - v0) * static_cast<float>(h)))};
        const SDL_FRect target{std::min(q[0].position.x, q[1].position.x), std::min(q[0].position.y, q[3].position.y),
                               std::abs(q[1].position.x - q[0].position.x), std::abs(q[3].position.y - q[0].position.y)};
        const bool mirrored = (q[0].uv.x > q[1].uv.x) != (q[0].position.x > q[1].position.x);
        const bool upsideDown = (q[0].uv.y > q[3].uv.y) != (q[0].position.y > q[3].position.y);
        const int flip = (mirrored ? SDL_FLIP_HORIZONTAL : 0) | (upsideDown ? SDL_FLIP_VERTICAL : 0);
        SDL_Texture* drawn = texture;
        const SDL_Rect* from = &source;
        SDL_FRect to = target;
        // SDL's software renderer scales a large picture slower than it blends one: a steady size
        // (a backdrop) is scaled once and then only copied, at whole pixels.
        const int pw = static_cast<int>(std::lround(target.w));
        const int ph = static_cast<int>(std::lround(target.h));
        const bool whole = source.x == 0 && source.y == 0 && source.w == w && source.h == h;
        if (software && whole && pw * ph >= kScaledCopyMinPixels && pw * ph <= kScaledCopyMaxPixels && (pw != w || ph != h)) {
            if (SDL_Texture* copy = ScaledTexture(command.picture, pw, ph)) {
                drawn = copy;
                from = nullptr;
                to = {std::round(target.x), std::round(target.y), static_cast<float>(pw), static_cast<float>(ph)};
            }
        }
        const SDL_Color c = ToSdl(q[0].color);
        SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(drawn, c.a);
        SDL_RenderCopyExF(renderer, drawn, from, &to, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    flushTurned();
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void SdlPainter::Quad(SDL_Texture* texture, SDL_FRect at, const std::array<Color, 4>& corners) {
    if (corners[0] == corners[1] && corners[0] == corners[2] && corners[0] == corners[3]) {
        const SDL_Color c = ToSdl(corners[0]);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer, texture, nullptr, &at);
        return;
    }
    const SDL_Vertex quad[4] = {
        {SDL_FPoint{at.x, at.y}, ToSdl(corners[0]), SDL_FPoint{0, 0}},
        {SDL_FPoint{at.x + at.w, at.y}, ToSdl(corners[1]), SDL_FPoint{1, 0}},
        {SDL_FPoint{at.x + at.w, at.y + at.h}, ToSdl(corners[3]), SDL_FPoint{1, 1}},
        {SDL_FPoint{at.x, at.y + at.h}, ToSdl(corners[2]), SDL_FPoint{0, 1}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, quad, 4, indices, 6);
}

void SdlPainter::PaintText(const DrawText& text) {
    const bool invisible = std::all_of(text.corners.begin(), text.corners.end(), [](const Color& c) { return c.a <= 0.0f; });
    if (invisible || text.text.empty()) return;
    int size = std::clamp(static_cast<int>(std::lround(text.pixelSize)), kMinFontPixels, kMaxFontPixels);
    const auto a = static_cast<int>(text.alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 top, 1 middle, 2 bottom
    const int align = column == 0 ? TTF_WRAPPED_ALIGN_LEFT : (column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
    const TextTexture* fill = Text(text.text, {size, text.bold, 0}, align);
    if (fill == nullptr) return;
    if (text.shrinkToFit && text.box.width > 0.0f && static_cast<float>(fill->width) > text.box.width) {
        size = std::max(kMinFontPixels, static_cast<int>(static_cast<float>(size) * text.box.width / static_cast<float>(fill->width)));
        fill = Text(text.text, {size, text.bold, 0}, align);
        if (fill == nullptr) return;
    }

    const float w = static_cast<float>(fill->width);
    const float h = static_cast<float>(fill->height);
    // Whole pixels keep the glyphs sharp.
    const float x = std::round(text.box.x + (text.box.width - w) * 0.5f * static_cast<float>(column));
    const float y = std::round(text.box.y + (text.box.height - h) * 0.5f * static_cast<float>(row));

    const int outline = static_cast<int>(std::lround(text.outlinePixels));
    if (outline > 0 && text.outlineColor.a > 0.0f) {
        if (const TextTexture* edge = Text(text.text, {size, text.bold, outline}, align)) {
            const float o = static_cast<float>(outline);
            const Color c = text.outlineColor;
            Quad(edge->texture, {x - o, y - o, static_cast<float>(edge->width), static_cast<float>(edge->height)}, {c, c, c, c});
        }
    }
    Quad(fill->texture, {x, y, w, h}, text.corners);
}

void SdlPainter::EndFrame() {
    ++frame;
    auto unused = [this](auto& entry) {
        if (frame - entry.second.lastUsed <= kTextKeepFrames) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    };
    std::erase_if(texts, unused);
    std::erase_if(scaled, unused);
    // A mesh not yet copied that did not come again in the frame just drawn is not steady.
    std::erase_if(meshCopies, [this](auto& entry) {
        if (entry.second.texture == nullptr) return frame - entry.second.lastUsed > 1;
        if (frame - entry.second.lastUsed <= kTextKeepFrames) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

}  // namespace rb
