#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/backend/sdl/first_picture.hpp"
#include "platform/render/draw_list.hpp"

namespace rb {

// Rasterises draw lists with an SDL renderer: meshes through SDL_RenderGeometry, pictures as
// textures made once per picture, text through SDL_ttf with DejaVu Sans, cached per text and size
// (on the software renderer with its gradient laid over it), panels as rectangles with a disc's
// quarters, cached per radius, in their corners. What a picture paints on the processor (its texts'
// glyphs, the tiles of its scaled pictures) can be painted ahead, before there is a renderer.
class SdlPainter {
public:
    // How far a font's glyphs reach, in ems, read from its file's tables: a text's greatest extent
    // before it is rasterised. All zero when the tables cannot be read.
    struct FontReach {
        float advance = 0.0f;  // the widest advance
        float glyph = 0.0f;    // the widest glyph
        float line = 0.0f;     // the tallest line
    };
    // A square of a picture scaled to width x height pixels, kTile pixels on a side (less at the
    // right and bottom edges), at `column`, `row` of them.
    struct TileKey {
        const Picture* picture;
        int width;
        int height;
        int column;
        int row;
        auto operator<=>(const TileKey&) const = default;
    };
    // Paints nothing until given a renderer; meanwhile the fonts load and work is painted ahead.
    SdlPainter();
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // False with `error` when no font could be opened.
    bool LoadFonts(std::string& error);
    // Rasterises `texts` and scales the pictures of `tiles` now, on the processor alone, for the
    // first picture to take up where it draws the same, keyed exactly as it keys them: anything
    // else it draws is painted as it is drawn, and what it does not take is let go after it. Needs
    // no renderer; may run on another thread while nothing else uses the painter or its pictures.
    void PaintAhead(const std::vector<FirstPicture::Text>& texts, const std::vector<TileKey>& tiles);
    // Draws with `renderer` from now on (once, before the first Paint).
    void UseRenderer(SDL_Renderer* renderer);
    void Paint(const DrawList& list);
    // Frees text textures and tiles of scaled pictures that went unused for a while.
    void EndFrame();
    // How many rasterised texts are kept now.
    std::size_t KeptTexts() const { return texts.size(); }
    // Lets go of every texture, lost with a reset of the renderer's device: they are made again
    // as they are drawn, from pictures painted anew.
    void ForgetTextures();
    // What the first picture painted on the processor, whether it was painted ahead or not.
    const FirstPicture& FirstPictureWork() const { return firstPicture; }
    // How many texts and tiles painted ahead were taken up.
    std::size_t TakenAhead() const { return takenAhead; }

private:
    struct FontKey {
        int size;
        bool bold;
        int outline;
        auto operator<=>(const FontKey&) const = default;
    };
    // A text's gradient laid over its glyphs: each corner's (top left, top right, bottom left,
    // bottom right) red, green, blue and alpha as a share of 255 of the text's brightest, which the
    // copy's colour and alpha then scale. A text in one colour, fading or not, is white all over.
    using Shade = std::array<std::uint8_t, 16>;
    static constexpr Shade kWhite{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    struct TextKey {
        std::string text;
        FontKey font;
        int align;
        bool shaded;  // a gradient is laid over it
        auto operator<=>(const TextKey&) const = default;
    };
    // A picture drawn small at `x`, `y`, `width` x `height` (pixels, not rounded).
    struct ThumbnailKey {
        const Picture* picture;
        float x;
        float y;
        float width;
        float height;
        auto operator<=>(const ThumbnailKey&) const = default;
    };
    // One open face per font file, size and outline, all read from one copy of the file in
    // memory: a face keeps the glyphs it rendered, which setting another size or outline on it
    // would throw away, so a new text is mostly glyphs already made.
    struct Face {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    // A text's, a tile's, a thumbnail's or a disc's texture, freed once it goes unused for a while.
    struct KeptTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    // A text's texture. A shaded one keeps its white glyphs, so that a gradient that moves (the
    // menu's title) is laid over them anew without rasterising the text again.
    struct KeptText : KeptTexture {
        Shade shade = kWhite;
        SDL_Surface* glyphs = nullptr;  // 0xAARRGGBB
    };
    static void Release(const KeptTexture& kept);
    static void Release(const KeptText& kept);

    SDL_Texture* PictureTexture(const Picture* picture);
    // The software renderer's way with a large picture: scaled to `at`'s size once, in tiles made
    // as they come into view, copied at whole pixels. The picture's pixels are dropped once every
    // tile of a size is made.
    void PaintScaled(const Picture* picture, SDL_Rect at, SDL_Color color, bool mirrored, bool upsideDown);
    SDL_Texture* Tile(const TileKey& key);
    // Of the tiles `keys` (of one scaled picture), makes those not made yet, on two threads.
    void MakeTiles(const std::vector<TileKey>& keys);
    // Keeps `texture` (or nullptr: none could be made) as the key's tile; the texture.
    SDL_Texture* KeepTile(const TileKey& key, SDL_Texture* texture);
    // Keeps the key's tile of the pixels `scaled` painted ahead; the texture.
    SDL_Texture* KeepAhead(const TileKey& key, const std::vector<std::uint32_t>& scaled);
    static SDL_Rect PartOf(const TileKey& key);  // the tile's pixels in the scaled picture
    // Any other renderer's way with a large picture drawn at a quarter of its pixels or less:
    // a copy of just the pixels it covers, made once, and the picture's pixels dropped.
    void PaintThumbnail(const Picture* picture, SDL_FRect to, SDL_Color color);
    // The face of the key's file, set to the key's size and outline.
    TTF_Font* Font(const FontKey& key);
    // The text's white glyphs, or nullptr.
    SDL_Surface* Glyphs(const TextKey& key);
    // The text rasterised with `shade` laid over its glyphs, kept as a texture.
    const KeptTexture* Text(const std::string& text, const FontKey& key, int align, const Shade& shade);
    void Reshade(KeptText& text, const Shade& shade);
    void PaintMesh(const DrawCommand& command);
    void PaintText(const DrawText& text);
    // True when no glyph of the text, at `size` pixels with an outline of `outline`, can reach the
    // screen wherever its box puts it: it need not be rasterised.
    bool OutOfView(const DrawText& text, int size, int outline) const;
    void PaintPanel(const DrawPanel& panel);
    // A white disc of `radius` pixels on a square twice that, its edge soft over a pixel.
    SDL_Texture* Disc(int radius);
    void Quad(SDL_Texture* texture, SDL_FRect at, const std::array<Color, 4>& corners);

    SDL_Renderer* renderer = nullptr;
    std::map<const Picture*, SDL_Texture*> pictures;
    std::map<TileKey, KeptTexture> tiles;
    std::map<ThumbnailKey, KeptTexture> thumbnails;
    std::map<int, KeptTexture> discs;      // by radius
    bool software = false;                 // SDL's own renderer, which scales pictures slowly
    std::array<std::string, 2> fontFiles;  // the bytes of the regular and the bold font file
    std::array<FontReach, 2> reaches;      // of the regular and the bold font
    std::map<FontKey, Face> faces;         // a null font: it could not be opened
    std::map<TextKey, KeptText> texts;
    std::vector<std::uint32_t> shadedPixels;
    int screenWidth = 0;  // pixels
    int screenHeight = 0;
    std::vector<SDL_Vertex> vertices;
    // Painted ahead and not taken up yet: glyphs (as SDL_ttf made them) and scaled tiles (0xAARRGGBB).
    std::map<TextKey, SDL_Surface*> textsAhead;
    std::map<TileKey, std::vector<std::uint32_t>> tilesAhead;
    FirstPicture firstPicture;
    std::size_t takenAhead = 0;
    // Lets go of what was painted ahead and not taken up.
    void ForgetAhead();
    std::uint64_t frame = 0;
};

}  // namespace rb
