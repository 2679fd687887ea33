#include "platform/backend/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/render/raster.hpp"
#include "platform/storage/atomic_file.hpp"

namespace rb {

namespace {

// Debian's fonts-dejavu-core puts them here.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// Text textures unused for this many frames are freed: a text that changes every frame (the
// flight's clock) leaves that many behind.
constexpr std::uint64_t kTextKeepFrames = 15;
// Beyond this many open faces (the sizes of the screens), those unused for kTextKeepFrames are
// closed: sizes seen only in passing, by a text that grows or shrinks.
constexpr std::size_t kKeptFaces = 24;
// Tiles of scaled pictures out of view for this many frames are freed.
constexpr std::uint64_t kTileKeepFrames = 10;
// Sizes are rounded to whole pixels and kept within what reads and what a texture can hold.
constexpr int kMinFontPixels = 4;
// A text shrunk to fit its box stops here (12 pixels still read on a small window).
constexpr int kMinShrunkFontPixels = 12;
constexpr char kEllipsis[] = "\u2026";
constexpr int kMaxFontPixels = 400;
// Pictures drawn at least this large (pixels) get a scaled copy on the software renderer; smaller
// ones (particles, which change size every frame) are scaled as they are drawn. So do, on every
// renderer, pictures at least this large drawn at a quarter of their pixels or less (a thumbnail
// of a backdrop), which then keep no texture of their own size.
constexpr int kScaledCopyMinPixels = 256 * 256;
// Pixels on a side of the tiles a scaled copy is made of: only those in view are kept. SDL's
// software renderer pays for each texture it makes and copies, so fewer, larger tiles draw a
// window's backdrop sooner (112 at 1280 x 720, where 64 pixels made 240); but the tiles at the
// screen's edges hold pixels out of view, and at 128 a flight's window kept 1 MB more than at 64.
constexpr int kTile = 96;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SDL_Vertex ToSdl(const DrawVertex& v) {
    return SDL_Vertex{SDL_FPoint{v.position.x, v.position.y}, ToSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}};
}

// Where the pixel whose centre lies `centre` pixels from the scaled picture's edge samples the
// picture of `size` pixels scaled to `scaled`, centre on centre as SDL and the GPU scale: the
// source pixel at or before it, the one after, and the weight of that one of 256.
struct Tap {
    int first;
    int second;
    std::uint32_t weight;
};

Tap TapAt(double centre, double scaled, int size) {
    const double s = std::clamp(centre * size / scaled - 0.5, 0.0, size - 1.0);
    const int first = static_cast<int>(s);
    return {first, std::min(first + 1, size - 1), static_cast<std::uint32_t>(std::lround((s - first) * 256.0))};
}

// The picture scaled linearly to `to`'s size with its top left corner at `to`'s, pixels
// (whole ones, their centres at half) from where `to` starts.
struct Scaling {
    double x;
    double y;
    double width;
    double height;
};

// The part `part` of the picture scaled as `scaling` says, as 0xAARRGGBB, the window's own order.
// Every pixel depends on its place alone, so neighbouring parts meet without a seam.
std::vector<std::uint32_t> ScaledPart(const Picture& picture, const std::vector<std::uint32_t>& pixels, Scaling scaling,
                                      SDL_Rect part) {
    // The picture's columns the part reads, each once and in order, and for each of the part's
    // columns where its two are in that list.
    struct Pick {
        std::size_t first;
        std::size_t second;
        std::uint32_t weight;
    };
    std::vector<Tap> taps;
    for (int x = 0; x < part.w; ++x) taps.push_back(TapAt(part.x + x + 0.5 - scaling.x, scaling.width, picture.width));
    const int from = taps.empty() ? 0 : taps.front().first;
    std::vector<std::size_t> place(taps.empty() ? 0 : static_cast<std::size_t>(taps.back().second - from + 1), 0);
    for (const Tap& tap : taps)
        place[static_cast<std::size_t>(tap.first - from)] = place[static_cast<std::size_t>(tap.second - from)] = 1;
    std::vector<int> read;
    for (std::size_t i = 0; i < place.size(); ++i) {
        if (place[i] == 0) continue;
        place[i] = read.size();
        read.push_back(from + static_cast<int>(i));
    }
    std::vector<Pick> picks;
    for (const Tap& tap : taps) {
        picks.push_back({place[static_cast<std::size_t>(tap.first - from)],
                         place[static_cast<std::size_t>(tap.second - from)], tap.weight});
    }
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h));
    std::uint32_t* out = scaled.data();
    const auto w = static_cast<std::size_t>(picture.width);
    // Two channels at a time, `shift` and `shift` + 16 bits up, each in a 32-bit lane of its own
    // where its weighted sums (below 2^24) never reach the other.
    auto lanes = [](std::uint32_t rgba, int shift) {
        const std::uint32_t v = rgba >> shift;
        return std::uint64_t{v & 0xffu} | std::uint64_t{v & 0xff0000u} << 16;
    };
    constexpr std::uint64_t kHalf = std::uint64_t{32768} << 32 | 32768u;
    // Each column read, mixed down between the row's two first: the same whole sums as mixing
    // across first, so the same pixels, for one mix a column read instead of two a pixel.
    std::vector<std::array<std::uint64_t, 2>> down(read.size());
    for (int y = 0; y < part.h; ++y) {
        const Tap row = TapAt(part.y + y + 0.5 - scaling.y, scaling.height, picture.height);
        const std::uint32_t* upper = &pixels[static_cast<std::size_t>(row.first) * w];
        const std::uint32_t* lower = &pixels[static_cast<std::size_t>(row.second) * w];
        for (std::size_t i = 0; i < read.size(); ++i) {
            const auto column = static_cast<std::size_t>(read[i]);
            for (const int k : {0, 1}) {
                down[i][static_cast<std::size_t>(k)] =
                    lanes(upper[column], 8 * k) * (256u - row.weight) + lanes(lower[column], 8 * k) * row.weight;
            }
        }
        for (const Pick& pick : picks) {
            std::uint32_t rgba = 0;
            for (const int k : {0, 1}) {
                const std::uint64_t sum = down[pick.first][static_cast<std::size_t>(k)] * (256u - pick.weight) +
                                          down[pick.second][static_cast<std::size_t>(k)] * pick.weight + kHalf;
                rgba |= static_cast<std::uint32_t>((sum >> 16 & 0xffu) | (sum >> 48 & 0xffu) << 16) << (8 * k);
            }
            *out++ = rgba >> 8 | rgba << 24;
        }
    }
    return scaled;
}

// A texture only ever copied at its own size onto whole pixels samples its nearest texel: the same
// pixels a linear filter gives there, for less work where the filtering is done by the processor
// (OpenGL on Mesa's llvmpipe).
void CopiedAtItsOwnSize(SDL_Texture* texture) { SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest); }

// The picture's pixels, painted if need be, or nullptr with a line in the log when they do not fill
// its size.
const std::vector<std::uint32_t>* PixelsOf(const Picture& picture) {
    const std::vector<std::uint32_t>& pixels = picture.Pixels();
    if (pixels.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return &pixels;
    SDL_Log("the picture %s has no pixels for its size", picture.path.c_str());
    return nullptr;
}

// A static texture of `width` x `height` pixels `rgba` (0xRRGGBBAA), or nullptr. A renderer that
// draws on the graphics card keeps them as 0xAARRGGBB, the order it draws from: given 0xRRGGBBAA,
// OpenGL's would convert them pixel by pixel through a buffer of its own. SDL's software renderer
// keeps them as they are: it blends from either order, each with its own rounding.
SDL_Texture* StaticTexture(SDL_Renderer* renderer, bool software, int width, int height, const std::uint32_t* rgba) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, software ? SDL_PIXELFORMAT_RGBA8888 : SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr || software) {
        if (texture != nullptr) SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
        return texture;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const auto argb = std::make_unique_for_overwrite<std::uint32_t[]>(count);
    for (std::size_t i = 0; i < count; ++i) argb[i] = rgba[i] >> 8 | rgba[i] << 24;
    SDL_UpdateTexture(texture, nullptr, argb.get(), width * 4);
    return texture;
}

// A texture of `pixels`, the part `part` of the picture scaled, or nullptr with a line in the log.
SDL_Texture* TextureOf(SDL_Renderer* renderer, const Picture& picture, const std::vector<std::uint32_t>& pixels,
                       SDL_Rect part) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, part.w, part.h);
    if (texture == nullptr) {
        SDL_Log("cannot make a texture of the scaled picture %s: %s", picture.path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), part.w * 4);
    SDL_SetTextureBlendMode(texture, picture.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    CopiedAtItsOwnSize(texture);
    return texture;
}

// A texture of the part `part` of the picture scaled as `scaling` says, or nullptr with a line in
// the log.
SDL_Texture* ScaledTexture(SDL_Renderer* renderer, const Picture& picture, Scaling scaling, SDL_Rect part) {
    const std::vector<std::uint32_t>* source = PixelsOf(picture);
    if (source == nullptr) return nullptr;
    return TextureOf(renderer, picture, ScaledPart(picture, *source, scaling, part), part);
}

// A text's colour (each channel of its brightest corner) and each corner's share of it. SDL's
// software renderer draws a gradient's triangles many times slower than it copies a texture, so
// the shares are laid over the glyphs once and the text is then copied like any other.
struct Shading {
    SDL_Color color;
    std::array<std::uint8_t, 16> shade;
};

Shading ShadingOf(const std::array<Color, 4>& corners) {
    Shading shading{};
    const auto channels = [](const Color& c) { return std::array<float, 4>{c.r, c.g, c.b, c.a}; };
    std::array<float, 4> brightest{};
    for (const Color& corner : corners) {
        const std::array<float, 4> v = channels(corner);
        for (int k = 0; k < 4; ++k) brightest[k] = std::max(brightest[k], Clamp01(v[k]));
    }
    shading.color = ToSdl(Color{brightest[0], brightest[1], brightest[2], brightest[3]});
    for (int corner = 0; corner < 4; ++corner) {
        const std::array<float, 4> v = channels(corners[corner]);
        for (int k = 0; k < 4; ++k) {
            const float share = brightest[k] > 0.0f ? Clamp01(v[k]) / brightest[k] : 1.0f;
            shading.shade[corner * 4 + k] = Channel(share);
        }
    }
    return shading;
}

// The white glyphs of `glyphs` (0xAARRGGBB) with the corners' shares of `shade` blended across
// them as the corners of a quad are, each pixel at its centre, into `out`.
void Shaded(const SDL_Surface& glyphs, const std::array<std::uint8_t, 16>& shade, std::vector<std::uint32_t>& out) {
    const int w = glyphs.w;
    const int h = glyphs.h;
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const float down = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        // Each channel's share (of 255, in 1/65536) at the row's left and right ends, then the
        // step from pixel to pixel between them.
        std::array<std::int64_t, 4> share{};
        std::array<std::int64_t, 4> step{};
        for (int k = 0; k < 4; ++k) {
            const auto at = [&](int corner) {
                return static_cast<float>(shade[static_cast<std::size_t>(corner * 4 + k)]);
            };
            const float left = at(0) + (at(2) - at(0)) * down;
            const float right = at(1) + (at(3) - at(1)) * down;
            const float first = left + (right - left) * 0.5f / static_cast<float>(w);
            share[k] = std::llround(first * 65536.0f);
            step[k] = std::llround((right - left) / static_cast<float>(w) * 65536.0f);
        }
        const auto* in =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyphs.pixels) + y * glyphs.pitch);
        std::uint32_t* row = &out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        for (int x = 0; x < w; ++x) {
            const std::uint32_t pixel = in[x];
            std::uint32_t shaded = 0;
            // Red, green, blue, alpha: bits 16, 8, 0, 24.
            constexpr int kShift[4] = {16, 8, 0, 24};
            for (int k = 0; k < 4; ++k) {
                const auto value = static_cast<std::int64_t>(pixel >> kShift[k] & 0xffu);
                const std::int64_t scaled = (value * share[k] / 255 + 32768) >> 16;
                shaded |= static_cast<std::uint32_t>(std::clamp<std::int64_t>(scaled, 0, 255)) << kShift[k];
                share[k] += step[k];
            }
            row[x] = shaded;
        }
    }
}

// A font file's big-endian numbers, and its tables: a directory of 16-byte records from byte 12,
// each a tag, a checksum, an offset and a length. Empty for a table the file lacks or cuts short.
std::uint32_t Unsigned(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

float Signed16(std::string_view bytes, std::size_t at) {
    return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(Unsigned(bytes, at, 2))));
}

std::string_view FontTable(std::string_view file, std::string_view tag, std::size_t leastSize) {
    constexpr std::size_t kDirectory = 12;
    constexpr std::size_t kRecord = 16;
    if (file.size() < kDirectory) return {};
    const std::size_t tables = Unsigned(file, 4, 2);
    for (std::size_t i = 0; i < tables && kDirectory + (i + 1) * kRecord <= file.size(); ++i) {
        const std::size_t record = kDirectory + i * kRecord;
        if (file.substr(record, 4) != tag) continue;
        const std::size_t offset = Unsigned(file, record + 8, 4);
        const std::size_t length = Unsigned(file, record + 12, 4);
        if (length < leastSize || offset > file.size() || length > file.size() - offset) return {};
        return file.substr(offset, length);
    }
    return {};
}

// The widest advance (hhea), the widest glyph box (head) and the tallest of a line and of a glyph
// box (hhea, head) of a TrueType or OpenType file; all zero when the file's tables are not there.
SdlPainter::FontReach ReachOf(std::string_view file) {
    const std::string_view head = FontTable(file, "head", 54);
    const std::string_view hhea = FontTable(file, "hhea", 36);
    if (head.empty() || hhea.empty()) return {};
    const auto em = static_cast<float>(Unsigned(head, 18, 2));
    if (em <= 0.0f) return {};
    const float ascender = Signed16(hhea, 4);
    const float descender = Signed16(hhea, 6);
    const float gap = Signed16(hhea, 8);
    const float width = Signed16(head, 40) - Signed16(head, 36);
    const float height = Signed16(head, 42) - Signed16(head, 38);
    return {static_cast<float>(Unsigned(hhea, 10, 2)) / em, std::max(width, 0.0f) / em,
            std::max({ascender - descender + gap, height, 0.0f}) / em};
}

}  // namespace

SdlPainter::SdlPainter() = default;

SdlPainter::SdlPainter(SDL_Renderer* renderer) { UseRenderer(renderer); }

void SdlPainter::UseRenderer(SDL_Renderer* drawing) {
    renderer = drawing;
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
    ForgetTextures();
    ForgetAhead();
    for (auto& [key, face] : faces) {
        if (face.font != nullptr) TTF_CloseFont(face.font);
    }
}

void SdlPainter::ForgetTextures() {
    for (auto& [picture, texture] : pictures) SDL_DestroyTexture(texture);
    for (auto& [key, text] : texts) Release(text);
    for (auto& [key, tile] : tiles) SDL_DestroyTexture(tile.texture);
    for (auto& [key, thumbnail] : thumbnails) SDL_DestroyTexture(thumbnail.texture);
    for (auto& [radius, disc] : discs) SDL_DestroyTexture(disc.texture);
    pictures.clear();
    texts.clear();
    tiles.clear();
    thumbnails.clear();
    discs.clear();
}

bool SdlPainter::LoadFonts(std::string& error) {
    const std::array<std::string, 2> paths{std::string(kFontDir) + "DejaVuSans.ttf",
                                           std::string(kFontDir) + "DejaVuSans-Bold.ttf"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string why;
        std::optional<std::string> bytes = ReadWholeFile(paths[i], why);
        if (!bytes) {
            error = why.empty() ? "the font " + paths[i] + " is missing (Debian package fonts-dejavu-core)"
                                : "cannot read the font " + why;
            return false;
        }
        fontFiles[i] = std::move(*bytes);
        reaches[i] = ReachOf(fontFiles[i]);
    }
    if (Font({24, false, 0}) == nullptr) {
        error = "cannot open " + paths[0] + ": " + TTF_GetError();
        return false;
    }
    return true;
}

void SdlPainter::PaintAhead(const std::vector<FirstPicture::Text>& ahead, const std::vector<TileKey>& scaled) {
    for (const FirstPicture::Text& t : ahead) {
        // Only what PaintText can ask for.
        if (t.size < kMinFontPixels || t.size > kMaxFontPixels || t.outline > kMaxFontPixels) continue;
        TextKey key{t.text, {t.size, t.bold, t.outline}, t.align, t.shaded};
        if (textsAhead.contains(key)) continue;
        if (SDL_Surface* glyphs = Glyphs(key)) textsAhead.emplace(std::move(key), glyphs);
    }
    for (const TileKey& key : scaled) {
        const SDL_Rect part = PartOf(key);
        if (part.w <= 0 || part.h <= 0 || tilesAhead.contains(key)) continue;
        const std::vector<std::uint32_t>* pixels = PixelsOf(*key.picture);
        if (pixels == nullptr || pixels->empty()) continue;
        const Scaling scaling{0.0, 0.0, static_cast<double>(key.width), static_cast<double>(key.height)};
        tilesAhead.emplace(key, ScaledPart(*key.picture, *pixels, scaling, part));
    }
}

void SdlPainter::ForgetAhead() {
    for (auto& [key, glyphs] : textsAhead) SDL_FreeSurface(glyphs);
    textsAhead.clear();
    tilesAhead.clear();
}

SDL_Texture* SdlPainter::PictureTexture(const Picture* picture) {
    if (const auto it = pictures.find(picture); it != pictures.end()) return it->second;
    const std::vector<std::uint32_t>* pixels = PixelsOf(*picture);
    if (pixels == nullptr) return pictures[picture] = nullptr;
    SDL_Texture* texture = StaticTexture(renderer, software, picture->width, picture->height, pixels->data());
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, picture->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        picture->DropPixels();
    } else {
        SDL_Log("cannot make a texture of the picture %s: %s", picture->path.c_str(), SDL_GetError());
    }
    pictures[picture] = texture;
    return texture;
}

SDL_Rect SdlPainter::PartOf(const TileKey& key) {
    return {key.column * kTile, key.row * kTile, std::min(kTile, key.width - key.column * kTile),
            std::min(kTile, key.height - key.row * kTile)};
}

SDL_Texture* SdlPainter::Tile(const TileKey& key) {
    if (auto it = tiles.find(key); it != tiles.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    const Scaling scaling{0.0, 0.0, static_cast<double>(key.width), static_cast<double>(key.height)};
    return KeepTile(key, ScaledTexture(renderer, *key.picture, scaling, PartOf(key)));
}

void SdlPainter::MakeTiles(const std::vector<TileKey>& keys) {
    std::vector<TileKey> missing;
    for (const TileKey& key : keys) {
        if (tiles.contains(key)) continue;
        if (auto ahead = tilesAhead.extract(key)) {
            KeepAhead(key, ahead.mapped());
        } else {
            missing.push_back(key);
        }
    }
    // A lone tile (the picture scrolling into view) is made as it is drawn.
    if (missing.size() < 2) return;
    const Picture& picture = *missing.front().picture;
    const std::vector<std::uint32_t>* source = PixelsOf(picture);
    if (source == nullptr) return;
    const Scaling scaling{0.0, 0.0, static_cast<double>(missing.front().width),
                          static_cast<double>(missing.front().height)};
    auto scale = [&](std::size_t from, std::size_t to) {
        std::vector<std::vector<std::uint32_t>> scaled;
        for (std::size_t i = from; i < to; ++i)
            scaled.push_back(ScaledPart(picture, *source, scaling, PartOf(missing[i])));
        return scaled;
    };
    // Half of them on a thread of their own (here, should no thread start): with this renderer the
    // scaling is much of the work of a screen's first frame, and the picture's pixels are only read.
    const std::size_t half = missing.size() / 2;
    auto later = std::async(std::launch::async | std::launch::deferred, scale, half, missing.size());
    std::vector<std::vector<std::uint32_t>> scaled = scale(0, half);
    for (std::vector<std::uint32_t>& pixels : later.get()) scaled.push_back(std::move(pixels));
    for (std::size_t i = 0; i < missing.size(); ++i)
        KeepTile(missing[i], TextureOf(renderer, picture, scaled[i], PartOf(missing[i])));
}

SDL_Texture* SdlPainter::KeepAhead(const TileKey& key, const std::vector<std::uint32_t>& scaled) {
    ++takenAhead;
    return KeepTile(key, TextureOf(renderer, *key.picture, scaled, PartOf(key)));
}

SDL_Texture* SdlPainter::KeepTile(const TileKey& key, SDL_Texture* texture) {
    const Picture& picture = *key.picture;
    const SDL_Rect part = PartOf(key);
    tiles[key] = {texture, part.w, part.h, frame};
    if (frame == 0) firstPicture.tiles.push_back({picture.path, key.width, key.height, key.column, key.row});
    if (texture == nullptr) return nullptr;
    // A scaled copy made whole (a thumbnail) needs the picture's pixels no more.
    int made = 0;
    for (auto it = tiles.lower_bound({key.picture, key.width, key.height, 0, 0});
         it != tiles.end() && it->first.picture == key.picture && it->first.width == key.width &&
         it->first.height == key.height;
         ++it) {
        ++made;
    }
    if (made == ((key.width + kTile - 1) / kTile) * ((key.height + kTile - 1) / kTile)) picture.DropPixels();
    return texture;
}

void SdlPainter::PaintScaled(const Picture* picture, SDL_Rect at, SDL_Color color, bool mirrored, bool upsideDown) {
    // What of the scaled picture lies on the screen: pixels [first, last) from its own left or top
    // edge, which a flip puts on the far side.
    auto inView = [](int from, int size, int out, bool flipped) {
        const int first = std::max(0, -from);
        const int last = std::min(size, out - from);
        return flipped ? std::pair{size - last, size - first} : std::pair{first, last};
    };
    const auto [left, right] = inView(at.x, at.w, screenWidth, mirrored);
    const auto [top, bottom] = inView(at.y, at.h, screenHeight, upsideDown);
    if (left >= right || top >= bottom) return;
    const auto flip =
        static_cast<SDL_RendererFlip>((mirrored ? SDL_FLIP_HORIZONTAL : 0) | (upsideDown ? SDL_FLIP_VERTICAL : 0));
    std::vector<TileKey> shown;
    for (int row = top / kTile; row <= (bottom - 1) / kTile; ++row) {
        for (int column = left / kTile; column <= (right - 1) / kTile; ++column)
            shown.push_back({picture, at.w, at.h, column, row});
    }
    MakeTiles(shown);
    for (int row = top / kTile; row <= (bottom - 1) / kTile; ++row) {
        for (int column = left / kTile; column <= (right - 1) / kTile; ++column) {
            SDL_Texture* tile = Tile({picture, at.w, at.h, column, row});
            if (tile == nullptr) return;
            const int x = column * kTile;
            const int y = row * kTile;
            const int w = std::min(kTile, at.w - x);
            const int h = std::min(kTile, at.h - y);
            const SDL_Rect to{mirrored ? at.x + at.w - x - w : at.x + x, upsideDown ? at.y + at.h - y - h : at.y + y, w,
                              h};
            SDL_SetTextureColorMod(tile, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(tile, color.a);
            SDL_RenderCopyEx(renderer, tile, nullptr, &to, 0.0, nullptr, flip);
        }
    }
}

void SdlPainter::PaintThumbnail(const Picture* picture, SDL_FRect to, SDL_Color color) {
    // The pixels whose centres the drawing covers, as the GPU fills it.
    const int left = static_cast<int>(std::ceil(to.x - 0.5f));
    const int top = static_cast<int>(std::ceil(to.y - 0.5f));
    const SDL_Rect at{left, top, static_cast<int>(std::ceil(to.x + to.w - 0.5f)) - left,
                      static_cast<int>(std::ceil(to.y + to.h - 0.5f)) - top};
    if (at.w <= 0 || at.h <= 0) return;
    const ThumbnailKey key{picture, to.x, to.y, to.w, to.h};
    auto it = thumbnails.find(key);
    if (it == thumbnails.end()) {
        SDL_Texture* texture =
            ScaledTexture(renderer, *picture, {to.x - left, to.y - top, to.w, to.h}, {0, 0, at.w, at.h});
        picture->DropPixels();
        it = thumbnails.emplace(key, KeptTexture{texture, at.w, at.h, frame}).first;
    }
    it->second.lastUsed = frame;
    SDL_Texture* texture = it->second.texture;
    if (texture == nullptr) return;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(renderer, texture, nullptr, &at);
}

TTF_Font* SdlPainter::Font(const FontKey& key) {
    const auto [it, added] = faces.try_emplace(key);
    Face& face = it->second;
    face.lastUsed = frame;
    if (!added) return face.font;
    const std::string& file = fontFiles[key.bold ? 1 : 0];
    SDL_RWops* bytes = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The face reads its file as it goes: the bytes stay for as long as the painter.
    face.font = bytes != nullptr ? TTF_OpenFontRW(bytes, 1, key.size) : nullptr;
    if (face.font == nullptr) return nullptr;
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    if (key.outline != 0) TTF_SetFontOutline(face.font, key.outline);
    return face.font;
}

const SdlPainter::KeptTexture* SdlPainter::Text(const std::string& text, const FontKey& key, int align,
                                                const Shade& shade) {
    TextKey textKey{text, key, align, shade != kWhite};
    if (auto it = texts.find(textKey); it != texts.end()) {
        KeptText& kept = it->second;
        kept.lastUsed = frame;
        if (kept.shade != shade) Reshade(kept, shade);
        return kept.texture != nullptr ? &kept : nullptr;
    }
    if (frame == 0) firstPicture.texts.push_back({text, key.size, key.bold, key.outline, align, textKey.shaded});
    SDL_Surface* surface = nullptr;
    if (auto ahead = textsAhead.extract(textKey)) {
        ++takenAhead;
        surface = ahead.mapped();
    } else {
        surface = Glyphs(textKey);
    }
    if (surface == nullptr) return nullptr;
    KeptText made;
    made.width = surface->w;
    made.height = surface->h;
    made.lastUsed = frame;
    if (!textKey.shaded) {
        made.texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
    } else {
        made.glyphs = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (made.glyphs != nullptr) {
            made.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             made.width, made.height);
        }
    }
    if (made.texture == nullptr) {
        Release(made);
        return nullptr;
    }
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    CopiedAtItsOwnSize(made.texture);
    KeptText& kept = texts.emplace(std::move(textKey), made).first->second;
    if (kept.glyphs != nullptr) Reshade(kept, shade);
    return &kept;
}

SDL_Surface* SdlPainter::Glyphs(const TextKey& key) {
    TTF_Font* font = Font(key.font);
    if (font == nullptr) return nullptr;
    TTF_SetFontWrappedAlign(font, key.align);
    // White glyphs: colour and fading come with the copy or the vertices.
    return TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
}

void SdlPainter::Reshade(KeptText& text, const Shade& shade) {
    text.shade = shade;
    if (text.glyphs == nullptr || text.texture == nullptr) return;
    Shaded(*text.glyphs, shade, shadedPixels);
    SDL_UpdateTexture(text.texture, nullptr, shadedPixels.data(), text.width * 4);
}

void SdlPainter::Release(const KeptTexture& kept) {
    if (kept.texture != nullptr) SDL_DestroyTexture(kept.texture);
}

void SdlPainter::Release(const KeptText& kept) {
    Release(static_cast<const KeptTexture&>(kept));
    if (kept.glyphs != nullptr) SDL_FreeSurface(kept.glyphs);
}

void SdlPainter::Paint(const DrawList& list) {
    screenWidth = list.width;
    screenHeight = list.height;
    if (list.clear) {
        const SDL_Color bg = ToSdl(list.background);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
    }
    for (const DrawCommand& command : list.commands) {
        if (command.text) {
            PaintText(*command.text);
        } else if (command.panel) {
            PaintPanel(*command.panel);
        } else {
            PaintMesh(command);
        }
    }
}

namespace {

// True when every vertex lies beyond the same edge of the screen: no pixel of the mesh shows,
// and its picture need not be made a texture.
bool OffScreen(const std::vector<DrawVertex>& vertices, int width, int height) {
    Vec2 low{INFINITY, INFINITY};
    Vec2 high{-INFINITY, -INFINITY};
    for (const DrawVertex& v : vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
    }
    return high.x < 0.0f || high.y < 0.0f || low.x > static_cast<float>(width) || low.y > static_cast<float>(height);
}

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
    if (command.indices.empty() || OffScreen(command.vertices, screenWidth, screenHeight)) return;
    const Picture* picture = command.picture;
    // Made when first needed: a picture the software renderer only draws scaled needs none of
    // its own size.
    SDL_Texture* texture = nullptr;
    auto source = [&] {
        if (texture == nullptr) texture = PictureTexture(picture);
        return texture;
    };
    if (picture == nullptr || command.oneMesh) {
        if (picture != nullptr && source() == nullptr) return;
        vertices.clear();
        for (const DrawVertex& v : command.vertices) vertices.push_back(ToSdl(v));
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           command.indices.data(), static_cast<int>(command.indices.size()));
        return;
    }
    // Picture meshes are quads, four corners each, drawn in order: upright ones as rectangles,
    // runs of turned ones as triangles.
    const int w = picture->width;
    const int h = picture->height;
    const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    std::vector<int> indices;
    auto flushTurned = [&] {
        if (vertices.empty()) return;
        if (source() != nullptr) {
            SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        }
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
        const SDL_Rect from{static_cast<int>(std::lround(u0 * static_cast<float>(w))),
                            static_cast<int>(std::lround(v0 * static_cast<float>(h))),
                            static_cast<int>(std::lround((u1 - u0) * static_cast<float>(w))),
                            static_cast<int>(std::lround((v1 - v0) * static_cast<float>(h)))};
        const SDL_FRect to{std::min(q[0].position.x, q[1].position.x), std::min(q[0].position.y, q[3].position.y),
                           std::abs(q[1].position.x - q[0].position.x), std::abs(q[3].position.y - q[0].position.y)};
        const bool mirrored = (q[0].uv.x > q[1].uv.x) != (q[0].position.x > q[1].position.x);
        const bool upsideDown = (q[0].uv.y > q[3].uv.y) != (q[0].position.y > q[3].position.y);
        const SDL_Color c = ToSdl(q[0].color);
        // SDL's software renderer scales a large picture slower than it blends one: a steady size
        // (a backdrop, a thumbnail of one) is scaled once and then only copied, at whole pixels.
        const int pw = static_cast<int>(std::lround(to.w));
        const int ph = static_cast<int>(std::lround(to.h));
        const bool whole = from.x == 0 && from.y == 0 && from.w == w && from.h == h;
        const bool thumbnail = w * h >= kScaledCopyMinPixels && 4 * pw * ph <= w * h;
        const bool large = pw * ph >= kScaledCopyMinPixels || thumbnail;
        if (software && whole && (pw != w || ph != h) && large) {
            const SDL_Rect at{static_cast<int>(std::lround(to.x)), static_cast<int>(std::lround(to.y)), pw, ph};
            PaintScaled(picture, at, c, mirrored, upsideDown);
            continue;
        }
        // Elsewhere a thumbnail of a large picture is a copy sampled where the GPU would sample the
        // whole picture's texture, which then need not be made.
        if (!software && whole && !mirrored && !upsideDown && thumbnail) {
            PaintThumbnail(picture, to, c);
            continue;
        }
        if (source() == nullptr) continue;
        const int flip = (mirrored ? SDL_FLIP_HORIZONTAL : 0) | (upsideDown ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyExF(renderer, texture, &from, &to, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    flushTurned();
    if (texture == nullptr) return;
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

bool SdlPainter::OutOfView(const DrawText& text, int size, int outline) const {
    const FontReach& reach = reaches[text.bold ? 1 : 0];
    if (reach.advance <= 0.0f) return false;
    int lines = 1;
    int longest = 0;  // characters on a line
    int characters = 0;
    for (const char c : text.text) {
        if (c == '\n') {
            ++lines;
            characters = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            longest = std::max(longest, ++characters);
        }
    }
    // Each character advances at most the widest advance, and kerning and hinting a little more;
    // the last glyph's box may reach beyond its advance. Rounding moves a text by half a pixel.
    constexpr float kKerning = 0.25f;  // ems
    const auto em = static_cast<float>(size);
    const float o = static_cast<float>(std::max(outline, 0)) + 1.0f;
    const float widest = static_cast<float>(longest) * ((reach.advance + kKerning) * em + 1.0f) + reach.glyph * em;
    const float tallest = static_cast<float>(lines) * (reach.line * em + 1.0f);
    // Where its box puts a text of any size up to those, as PaintText places it.
    const auto a = static_cast<int>(text.alignment);
    auto beyond = [o](float from, float box, float most, int align, int screen) {
        const float share = 0.5f * static_cast<float>(align);
        const float first = from + (box - most) * share - o;
        const float last = from + box * share + most * (1.0f - share) + o;
        return last < 0.0f || first > static_cast<float>(screen);
    };
    return beyond(text.box.x, text.box.width, widest, a % 3, screenWidth) ||
           beyond(text.box.y, text.box.height, tallest, a / 3, screenHeight);
}

void SdlPainter::PaintText(const DrawText& text) {
    const bool invisible =
        std::all_of(text.corners.begin(), text.corners.end(), [](const Color& c) { return c.a <= 0.0f; });
    if (invisible || text.text.empty()) return;
    int size = std::clamp(static_cast<int>(std::lround(text.pixelSize)), kMinFontPixels, kMaxFontPixels);
    // A panel slid off the screen draws its texts there: they are not rasterised (a screen's
    // hidden panels would be, all of them, in its first frame).
    const int outline = static_cast<int>(std::lround(text.outlinePixels));
    if (OutOfView(text, size, outline)) return;
    const auto a = static_cast<int>(text.alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 top, 1 middle, 2 bottom
    const int align =
        column == 0 ? TTF_WRAPPED_ALIGN_LEFT : (column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
    // SDL's software renderer draws a gradient's triangles many times slower than it copies a
    // texture: there the gradient is laid over the glyphs and the text copied like any other.
    const Shading shading = software ? ShadingOf(text.corners) : Shading{{}, kWhite};
    const KeptTexture* fill = Text(text.text, {size, text.bold, 0}, align, shading.shade);
    if (fill == nullptr) return;
    std::string shown = text.text;
    if (text.shrinkToFit && text.box.width > 0.0f && static_cast<float>(fill->width) > text.box.width) {
        // Smaller, but never below what still reads; what does not fit then ends in an ellipsis.
        const int floor = std::min(size, kMinShrunkFontPixels);
        size = std::max(floor,
                        static_cast<int>(static_cast<float>(size) * text.box.width / static_cast<float>(fill->width)));
        fill = Text(shown, {size, text.bold, 0}, align, shading.shade);
        std::size_t kept = text.text.size();
        while (fill != nullptr && static_cast<float>(fill->width) > text.box.width && kept > 0) {
            const auto share =
                static_cast<std::size_t>(static_cast<float>(kept) * text.box.width / static_cast<float>(fill->width));
            kept = std::min(kept - 1, share);
            // Whole characters of UTF-8 only.
            while (kept > 0 && (static_cast<unsigned char>(text.text[kept]) & 0xC0) == 0x80) --kept;
            shown = text.text.substr(0, kept) + kEllipsis;
            fill = Text(shown, {size, text.bold, 0}, align, shading.shade);
        }
        if (fill == nullptr) return;
    }

    const float w = static_cast<float>(fill->width);
    const float h = static_cast<float>(fill->height);
    // Whole pixels keep the glyphs sharp.
    const float x = std::round(text.box.x + (text.box.width - w) * 0.5f * static_cast<float>(column));
    const float y = std::round(text.box.y + (text.box.height - h) * 0.5f * static_cast<float>(row));

    // The texts of panels slid off the screen cost a draw each, even wholly clipped.
    const float o = static_cast<float>(std::max(outline, 0));
    if (x + w + o < 0.0f || y + h + o < 0.0f || x - o > static_cast<float>(screenWidth) ||
        y - o > static_cast<float>(screenHeight))
        return;
    if (outline > 0 && text.outlineColor.a > 0.0f) {
        if (const KeptTexture* edge = Text(shown, {size, text.bold, outline}, align, kWhite)) {
            const Color c = text.outlineColor;
            Quad(edge->texture, {x - o, y - o, static_cast<float>(edge->width), static_cast<float>(edge->height)},
                 {c, c, c, c});
        }
    }
    if (shading.shade == kWhite) {
        Quad(fill->texture, {x, y, w, h}, text.corners);
    } else {
        const SDL_FRect at{x, y, w, h};
        SDL_SetTextureColorMod(fill->texture, shading.color.r, shading.color.g, shading.color.b);
        SDL_SetTextureAlphaMod(fill->texture, shading.color.a);
        SDL_RenderCopyF(renderer, fill->texture, nullptr, &at);
    }
}

SDL_Texture* SdlPainter::Disc(int radius) {
    if (auto it = discs.find(radius); it != discs.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    const auto r = static_cast<float>(radius);
    const std::vector<std::uint32_t> pixels = Raster::Paint({{-r, -r}, {r, r}}, 1.0f, [r](Raster& raster) {
        raster.Fill([r](Vec2 p) { return shape::Circle(p, {}, r); }, Color{}, raster.Whole());
    });
    const int side = 2 * radius;
    SDL_Texture* texture = StaticTexture(renderer, software, side, side, pixels.data());
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        CopiedAtItsOwnSize(texture);
    } else {
        SDL_Log("cannot make a texture of a disc of %d pixels: %s", radius, SDL_GetError());
    }
    discs[radius] = {texture, side, side, frame};
    return texture;
}

void SdlPainter::PaintPanel(const DrawPanel& panel) {
    // Whole pixels: the straight sides need no soft edge there, and the pieces meet exactly, each
    // pixel covered once, as SDL fills and copies rectangles.
    const int left = static_cast<int>(std::lround(panel.box.x));
    const int top = static_cast<int>(std::lround(panel.box.y));
    const int right = static_cast<int>(std::lround(panel.box.x + panel.box.width));
    const int bottom = static_cast<int>(std::lround(panel.box.y + panel.box.height));
    const int w = right - left;
    const int h = bottom - top;
    const SDL_Color c = ToSdl(panel.color);
    if (w <= 0 || h <= 0 || c.a == 0) return;
    const int r = std::clamp(static_cast<int>(std::lround(panel.radius)), 0, std::min(w, h) / 2);
    if (r > 0) {
        SDL_Texture* disc = Disc(r);
        if (disc == nullptr) return;
        SDL_SetTextureColorMod(disc, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(disc, c.a);
        for (int corner = 0; corner < 4; ++corner) {
            const int column = corner % 2;
            const int row = corner / 2;
            const SDL_Rect from{column * r, row * r, r, r};
            const SDL_Rect to{column == 0 ? left : right - r, row == 0 ? top : bottom - r, r, r};
            SDL_RenderCopy(renderer, disc, &from, &to);
        }
    }
    // Between the corners, above and below them, and the full width between.
    const SDL_Rect bands[3] = {
        {left + r, top, w - 2 * r, r}, {left, top + r, w, h - 2 * r}, {left + r, bottom - r, w - 2 * r, r}};
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    // An opaque fill is written, not blended: SDL's software renderer blends every pixel of a
    // blended fill, even at full alpha.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer, &band);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlPainter::EndFrame() {
    // What the first picture did not take up goes unused.
    if (frame == 0) ForgetAhead();
    ++frame;
    auto unusedFor = [this](std::uint64_t frames) {
        return [this, frames](auto& entry) {
            if (frame - entry.second.lastUsed <= frames) return false;
            Release(entry.second);
            return true;
        };
    };
    std::erase_if(texts, unusedFor(kTextKeepFrames));
    std::erase_if(tiles, unusedFor(kTileKeepFrames));
    std::erase_if(thumbnails, unusedFor(kTileKeepFrames));
    std::erase_if(discs, unusedFor(kTileKeepFrames));
    if (faces.size() > kKeptFaces) {
        std::erase_if(faces, [this](auto& entry) {
            if (frame - entry.second.lastUsed <= kTextKeepFrames) return false;
            if (entry.second.font != nullptr) TTF_CloseFont(entry.second.font);
            return true;
        });
    }
}

}  // namespace rb
