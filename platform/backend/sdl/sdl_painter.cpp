#include "platform/backend/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace rb {

namespace {

// Debian's fonts-dejavu-core puts them here.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// Text textures unused for this many frames are freed.
constexpr std::uint64_t kTextKeepFrames = 120;
// Sizes are rounded to whole pixels and kept within what reads and what a texture can hold.
constexpr int kMinFontPixels = 4;
constexpr int kMaxFontPixels = 400;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer(renderer) {}

SdlPainter::~SdlPainter() {
    for (auto& [picture, texture] : pictures) SDL_DestroyTexture(texture);
    for (auto& [key, text] : texts) SDL_DestroyTexture(text.texture);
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
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_Log("cannot make a texture of the picture %s: %s", picture->path.c_str(), SDL_GetError());
    }
    pictures[picture] = texture;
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
    const SDL_Color bg = ToSdl(list.background);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    for (const DrawCommand& command : list.commands) {
        if (command.text) {
            PaintText(*command.text);
        } else {
            PaintMesh(command);
        }
    }
}

void SdlPainter::PaintMesh(const DrawCommand& command) {
    if (command.indices.empty()) return;
    SDL_Texture* texture = command.picture != nullptr ? PictureTexture(command.picture) : nullptr;
    if (command.picture != nullptr && texture == nullptr) return;
    vertices.clear();
    vertices.reserve(command.vertices.size());
    for (const DrawVertex& v : command.vertices) {
        vertices.push_back({SDL_FPoint{v.position.x, v.position.y}, ToSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), command.indices.data(),
                       static_cast<int>(command.indices.size()));
}

void SdlPainter::Quad(SDL_Texture* texture, SDL_FRect at, const std::array<Color, 4>& corners) {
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
    std::erase_if(texts, [this](auto& entry) {
        if (frame - entry.second.lastUsed <= kTextKeepFrames) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

}  // namespace rb
