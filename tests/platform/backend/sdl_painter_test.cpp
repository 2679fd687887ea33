// The window's painter on SDL's software renderer, drawing into memory: no display needed.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/sdl_painter.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/raster.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// A 480 x 270 screen: canvas units scale by a quarter.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr float kScale = 0.25f;
constexpr Color kBackground{0.1f, 0.15f, 0.3f, 1.0f};
constexpr Color kPanel{0.9f, 0.4f, 0.2f, 0.55f};
constexpr Color kOpaque{0.3f, 0.8f, 0.6f, 1.0f};

struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb&) const = default;
};

std::string Text(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// width x height opaque pixels of a fixed noise, so that every pixel's place shows where it went.
std::vector<std::uint32_t> Noise(int width, int height) {
    std::vector<std::uint32_t> pixels;
    std::uint32_t noise = 12345;
    for (int i = 0; i < width * height; ++i) {
        noise = noise * 1664525u + 1013904223u;
        pixels.push_back(noise | 0xffu);
    }
    return pixels;
}

// A frame's draw list of the whole screen holding `picture` drawn white from `from` to `to` (its
// top left and bottom right corners, pixels).
DrawList PictureQuad(const Picture& picture, Vec2 from, Vec2 to) {
    DrawList list;
    list.background = kBackground;
    list.clear = true;
    list.width = kWidth;
    list.height = kHeight;
    DrawCommand& quad = list.commands.emplace_back();
    quad.picture = &picture;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    quad.vertices = {{{from.x, from.y}, white, {0, 0}},
                     {{to.x, from.y}, white, {1, 0}},
                     {{to.x, to.y}, white, {1, 1}},
                     {{from.x, to.y}, white, {0, 1}}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    return list;
}

class SdlPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(kWidth, kHeight);
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
    }

    // This frame's draw list of the scene, painted.
    void PaintScene(SdlPainter& painter) {
        DrawList list;
        CollectDrawList(*engine, list);
        list.background = kBackground;
        list.clear = true;
        painter.Paint(list);
        SDL_RenderFlush(renderer);
    }
    Rgb Pixel(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        SDL_GetRGB(reinterpret_cast<const std::uint32_t*>(row)[x], surface->format, &r, &g, &b);
        return {r, g, b};
    }
    // What SDL's own rectangle fill makes of `color` over the background.
    Rgb Filled(Color color) {
        auto channel = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, channel(kBackground.r), channel(kBackground.g), channel(kBackground.b), 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
        SDL_RenderFillRect(renderer, nullptr);
        SDL_RenderFlush(renderer);
        return Pixel(0, 0);
    }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// A panel shows one colour all over, the colour of one rectangle fill: no pixel of a translucent
// one is covered twice or missed where its pieces (corners, bands) meet, whatever its size and
// place. Only its soft rim, a pixel wide, lies between that colour and what is behind.
TEST_F(SdlPainterTest, ATranslucentPanelCoversEachPixelOnce) {
    struct Case {
        const char* what;
        Vec2 at;  // canvas units, the bottom left corner
        Vec2 size;
        float radius;
        Color color = kPanel;
    };
    const Case cases[] = {
        {"a rounded panel at a fraction of a pixel", {101, 77}, {1203, 605}, 80},
        {"a pill", {150, 500}, {1001, 222}, 111},
        {"a disc", {800, 300}, {301, 301}, 400},
        {"square corners", {333, 222}, {777, 555}, 0},
        {"corners of less than a pixel", {333, 222}, {777, 555}, 1.5f},
        {"a thin bar", {100, 900}, {1500, 16}, 3},
        {"a panel across the screen's corner", {1700, 900}, {600, 400}, 60},
        {"the largest corners kept as panels", {200, 100}, {1100, 1030}, 512},
        {"an opaque panel", {101, 77}, {1203, 605}, 80, kOpaque},
    };
    const Rgb behind = Filled(Color{0, 0, 0, 0});
    for (const Case& c : cases) {
        const Rgb full = Filled(c.color);
        ASSERT_NE(full, behind);
        for (const auto& object : engine->ActiveScene().Objects()) Destroy(*object);
        engine.Frames(1);
        GameObject& root = engine->ActiveScene().CreateObject("Canvas");
        root.AddComponent<Canvas>();
        GameObject& object = root.CreateChild("Panel");
        object.AddComponent<RectTransform>().data = {{0, 0}, {0, 0}, {0, 0}, c.at, c.size};
        Image& image = object.AddComponent<Image>();
        image.data.color = c.color;
        image.data.cornerRadius = c.radius;

        SdlPainter painter(renderer);
        PaintScene(painter);
        // The panel on the screen, pixels counted from the top left.
        const Vec2 half = c.size * (kScale * 0.5f);
        const Vec2 centre{(c.at.x * kScale) + half.x, static_cast<float>(kHeight) - (c.at.y * kScale) - half.y};
        const float radius = std::min(c.radius * kScale, std::min(half.x, half.y));
        int inside = 0;
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float d = shape::Box(p, centre, half, radius);
                const Rgb seen = Pixel(x, y);
                bool right = true;
                if (d <= -1.5f) {
                    ++inside;
                    right = seen == full;
                } else if (d >= 1.5f) {
                    right = seen == behind;
                } else {
                    // SDL rounds a blend down: a faint pixel may lose one step.
                    auto between = [](int v, int a, int b) {
                        return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1;
                    };
                    right = between(seen.r, behind.r, full.r) && between(seen.g, behind.g, full.g) &&
                            between(seen.b, behind.b, full.b);
                }
                if (!right && wrong++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + " is " + Text(seen) + " (inside by " +
                            std::to_string(-d) + " pixels)";
            }
        }
        EXPECT_GT(inside, 0) << c.what;
        EXPECT_EQ(wrong, 0) << c.what << ": " << wrong << " pixels wrong, first " << first << "; panel " << Text(full)
                            << ", behind " << Text(behind);
    }
}

// An opaque panel is written without blending; the translucent one drawn after it still blends.
TEST_F(SdlPainterTest, AnOpaquePanelLeavesTheNextOneBlended) {
    const Rgb translucent = Filled(kPanel);
    DrawList list;
    list.background = kBackground;
    list.width = kWidth;
    list.height = kHeight;
    list.commands.emplace_back().panel = DrawPanel{{10, 10, 100, 50}, 8, kOpaque};
    list.commands.emplace_back().panel = DrawPanel{{200, 10, 100, 50}, 8, kPanel};
    SdlPainter painter(renderer);
    painter.Paint(list);
    SDL_RenderFlush(renderer);
    EXPECT_EQ(Pixel(60, 35), Filled(kOpaque));
    painter.Paint(list);
    SDL_RenderFlush(renderer);
    EXPECT_EQ(Pixel(250, 35), translucent) << Text(Pixel(250, 35));
}

// A text whose corners differ shows their colours blended across it, over the coverage of its
// glyphs: each covered pixel as the text drawn white covers it, in the colour of its place in the
// text (a gradient from top to bottom, from left to right, of alpha, and a whole text fading).
// One painter paints them all in turn, as a gradient that moves from frame to frame.
// A large picture on the software renderer is scaled once, in tiles, and then only copied: every
// pixel as the plainest linear scaling, centre on centre, makes it, one channel at a time.
TEST_F(SdlPainterTest, ALargePictureIsScaledLinearlyCentreOnCentre) {
    const struct {
        const char* what;
        int width;  // the picture's
        int height;
        SDL_Rect shown;  // pixels
    } cases[] = {
        // More than the painter copies unscaled, across its tiles.
        {"scaled up", 173, 131, {10, 5, 400, 250}},
        // A thumbnail: a large picture shown at a quarter of its pixels or less.
        {"scaled down", 701, 509, {30, 20, 163, 117}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Picture picture;
        picture.path = "Test/Noise";
        picture.width = c.width;
        picture.height = c.height;
        picture.opaque = true;
        picture.pixels = Noise(picture.width, picture.height);
        for (const auto& object : engine->ActiveScene().Objects()) Destroy(*object);
        engine.Frames(1);
        GameObject& root = engine->ActiveScene().CreateObject("Canvas");
        root.AddComponent<Canvas>();
        GameObject& object = root.CreateChild("Picture");
        object.AddComponent<RectTransform>().data = {
            {0, 0},
            {0, 0},
            {0, 0},
            {static_cast<float>(c.shown.x) / kScale, static_cast<float>(kHeight - c.shown.y - c.shown.h) / kScale},
            {static_cast<float>(c.shown.w) / kScale, static_cast<float>(c.shown.h) / kScale}};
        Image& image = object.AddComponent<Image>();
        image.data.picture = &picture;
        image.data.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
        SdlPainter painter(renderer);
        PaintScene(painter);

        struct Tap {
            int first;
            int second;
            int weight;  // of the second, of 256
        };
        auto tap = [](int i, int shown, int size) {
            const double s = std::clamp((i + 0.5) * size / shown - 0.5, 0.0, size - 1.0);
            const int first = static_cast<int>(s);
            return Tap{first, std::min(first + 1, size - 1), static_cast<int>(std::lround((s - first) * 256.0))};
        };
        auto channel = [&](int x, int y, int shift) {
            const auto at = [&](int column, int row) {
                return static_cast<int>(
                    picture.pixels[static_cast<std::size_t>(row * picture.width + column)] >> shift & 0xffu);
            };
            const Tap h = tap(x, c.shown.w, picture.width);
            const Tap v = tap(y, c.shown.h, picture.height);
            const int upper = at(h.first, v.first) * (256 - h.weight) + at(h.second, v.first) * h.weight;
            const int lower = at(h.first, v.second) * (256 - h.weight) + at(h.second, v.second) * h.weight;
            return (upper * (256 - v.weight) + lower * v.weight + 32768) >> 16;
        };
        int wrong = 0;
        std::string first;
        for (int y = 0; y < c.shown.h; ++y) {
            for (int x = 0; x < c.shown.w; ++x) {
                const Rgb expected{channel(x, y, 24), channel(x, y, 16), channel(x, y, 8)};
                const Rgb shown = Pixel(c.shown.x + x, c.shown.y + y);
                if (shown == expected) continue;
                if (wrong++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + Text(shown) + " for " + Text(expected);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
}

// SDL_ttf, started before a painter opens its fonts and quit after it closes them.
struct TextRenderer {
    TextRenderer() { TTF_Init(); }
    ~TextRenderer() { TTF_Quit(); }
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
};

TEST_F(SdlPainterTest, ATextShowsItsCornersColoursBlendedAcrossIt) {
    const TextRenderer textRenderer;
    constexpr Color kRed{1.0f, 0.1f, 0.0f, 1.0f};
    constexpr Color kBlue{0.0f, 0.2f, 1.0f, 1.0f};
    constexpr Color kGreen{0.1f, 0.9f, 0.3f, 1.0f};
    constexpr Color kPale{1.0f, 1.0f, 0.8f, 1.0f};
    constexpr Color kClear{1.0f, 0.1f, 0.0f, 0.0f};
    constexpr Color kFaded{0.3f, 0.9f, 1.0f, 0.5f};
    const struct {
        const char* what;
        std::array<Color, 4> corners;  // top left, top right, bottom left, bottom right
    } cases[] = {
        {"top to bottom", {kRed, kRed, kBlue, kBlue}},
        {"left to right", {kGreen, kPale, kGreen, kPale}},
        {"alpha", {kRed, kRed, kClear, kClear}},
        {"fading", {kFaded, kFaded, kFaded, kFaded}},
    };
    const std::string words = "Mars is waiting";
    constexpr int kSize = 48;
    // The text's own extent, as the painter rasterises it.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", kSize);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(font, words.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    ASSERT_NE(glyphs, nullptr) << TTF_GetError();
    const int textWidth = glyphs->w;
    const int textHeight = glyphs->h;
    SDL_FreeSurface(glyphs);
    TTF_CloseFont(font);

    constexpr int kLeft = 20;
    constexpr int kTop = 40;
    SdlPainter painter(renderer);
    std::string error;
    ASSERT_TRUE(painter.LoadFonts(error)) << error;
    auto paint = [&](const std::array<Color, 4>& corners) {
        DrawList list;
        list.background = kBackground;
        list.width = kWidth;
        list.height = kHeight;
        DrawText& text = list.commands.emplace_back().text.emplace();
        text.text = words;
        text.box = {kLeft, kTop, 440, 100};
        text.pixelSize = kSize;
        text.alignment = TextAlignment::TopLeft;
        text.bold = true;
        text.corners = corners;
        painter.Paint(list);
        painter.EndFrame();
        SDL_RenderFlush(renderer);
        std::vector<Rgb> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<Rgb> covered = paint({white, white, white, white});
    const Rgb background = Filled({0.0f, 0.0f, 0.0f, 0.0f});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rgb> shown = paint(c.corners);
        int checked = 0;
        int wrong = 0;
        std::string first;
        for (int y = kTop; y < kTop + textHeight; ++y) {
            for (int x = kLeft; x < kLeft + textWidth; ++x) {
                const Rgb white_ = covered[static_cast<std::size_t>(y * kWidth + x)];
                // The glyphs' coverage of the pixel, from the red channel the background lacks most.
                const float coverage =
                    static_cast<float>(white_.r - background.r) / static_cast<float>(255 - background.r);
                if (coverage < 0.5f) continue;
                const float across = (static_cast<float>(x - kLeft) + 0.5f) / static_cast<float>(textWidth);
                const float down = (static_cast<float>(y - kTop) + 0.5f) / static_cast<float>(textHeight);
                auto blend = [&](float tl, float tr, float bl, float br) {
                    const float top = tl + (tr - tl) * across;
                    return top + (bl + (br - bl) * across - top) * down;
                };
                const auto& k = c.corners;
                const float alpha = coverage * blend(k[0].a, k[1].a, k[2].a, k[3].a);
                auto expected = [&](float tl, float tr, float bl, float br, int behind) {
                    return static_cast<float>(behind) * (1.0f - alpha) + 255.0f * blend(tl, tr, bl, br) * alpha;
                };
                const float want[3] = {expected(k[0].r, k[1].r, k[2].r, k[3].r, background.r),
                                       expected(k[0].g, k[1].g, k[2].g, k[3].g, background.g),
                                       expected(k[0].b, k[1].b, k[2].b, k[3].b, background.b)};
                const Rgb got = shown[static_cast<std::size_t>(y * kWidth + x)];
                const int have[3] = {got.r, got.g, got.b};
                ++checked;
                bool off = false;
                for (int i = 0; i < 3; ++i) off = off || std::fabs(static_cast<float>(have[i]) - want[i]) > 6.0f;
                if (off && wrong++ == 0)
                    first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + Text(got) + " for " +
                            std::to_string(std::lround(want[0])) + "," + std::to_string(std::lround(want[1])) + "," +
                            std::to_string(std::lround(want[2]));
            }
        }
        EXPECT_GT(checked, 500);
        EXPECT_EQ(wrong, 0) << "of " << checked << " covered pixels; first " << first;
    }
}

// A text is rasterised only where some of it can show: the hidden panels of a screen, slid off it,
// would otherwise cost its first frame all their texts. One whose box lies off the screen but whose
// glyphs or outline reach into it is painted.
TEST_F(SdlPainterTest, OnlyTextsThatCanReachTheScreenAreRasterised) {
    const TextRenderer textRenderer;
    const std::string words = "Mars is waiting";  // about 420 pixels wide at 48
    const struct {
        const char* what;
        std::string text;
        Rect box;
        TextAlignment alignment;
        float outline;
        bool shows;
    } cases[] = {
        {"far to the left", words, {-2000, 50, 600, 60}, TextAlignment::Center, 0, false},
        {"far to the right", words, {kWidth + 900, 50, 600, 60}, TextAlignment::Left, 4, false},
        {"far above", words, {20, -900, 400, 60}, TextAlignment::Bottom, 0, false},
        {"far below", "A\nB\nC", {20, kHeight + 400, 400, 60}, TextAlignment::TopLeft, 0, false},
        {"from a narrow box left of the screen", words, {-120, 100, 10, 50}, TextAlignment::TopLeft, 0, true},
        {"centred on a point left of the screen", words, {-150, 100, 0, 0}, TextAlignment::Center, 0, true},
        {"right-aligned from right of the screen",
         words,
         {kWidth + 100, 100, 10, 50},
         TextAlignment::TopRight,
         0,
         true},
        {"lines down from above the screen", "A\nB\nC\nD\nE", {100, -200, 100, 0}, TextAlignment::TopLeft, 0, true},
        {"lines up from below the screen",
         "A\nB\nC\nD\nE",
         {100, kHeight + 100, 100, 10},
         TextAlignment::BottomLeft,
         0,
         true},
        {"only its outline on the screen", "HH", {-12, 100, 10, 50}, TextAlignment::TopRight, 12, true},
    };
    const Rgb background = Filled({0.0f, 0.0f, 0.0f, 0.0f});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SdlPainter painter(renderer);
        std::string error;
        ASSERT_TRUE(painter.LoadFonts(error)) << error;
        DrawList list;
        list.background = kBackground;
        list.clear = true;
        list.width = kWidth;
        list.height = kHeight;
        DrawText& text = list.commands.emplace_back().text.emplace();
        text.text = c.text;
        text.box = c.box;
        text.pixelSize = 48;
        text.alignment = c.alignment;
        text.bold = true;
        text.corners = {kOpaque, kOpaque, kOpaque, kOpaque};
        text.outlinePixels = c.outline;
        text.outlineColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
        painter.Paint(list);
        SDL_RenderFlush(renderer);
        int painted = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) painted += Pixel(x, y) == background ? 0 : 1;
        if (c.shows) {
            EXPECT_GT(painted, 20);
        } else {
            EXPECT_EQ(painter.KeptTexts(), 0u);
            EXPECT_EQ(painted, 0);
        }
    }
}

// A picture mesh wholly beyond an edge of the screen is skipped before its picture is painted or
// made a texture; one that reaches into the screen by a pixel is drawn.
TEST_F(SdlPainterTest, APictureWhollyOffTheScreenIsNeverMadeATexture) {
    const struct {
        const char* what;
        Vec2 from;  // pixels, the quad's top left corner
        Vec2 to;    // and its bottom right
        bool shows;
    } cases[] = {
        {"left", {-80, 20}, {-1, 90}, false},
        {"right", {kWidth + 1, 20}, {kWidth + 90, 90}, false},
        {"above", {20, -90}, {90, -1}, false},
        {"below", {20, kHeight + 1}, {90, kHeight + 60}, false},
        {"across the left edge", {-80, 20}, {1, 90}, true},
        {"across the bottom edge", {20, kHeight - 1}, {90, kHeight + 60}, true},
        {"on the screen", {20, 20}, {90, 90}, true},
    };
    const Rgb background = Filled({0.0f, 0.0f, 0.0f, 0.0f});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int painted = 0;
        Picture picture;
        picture.path = "Test/White";
        picture.width = 8;
        picture.height = 8;
        picture.opaque = true;
        picture.paint = [&painted] {
            ++painted;
            return std::vector<std::uint32_t>(64, 0xffffffffu);
        };
        SdlPainter painter(renderer);
        painter.Paint(PictureQuad(picture, c.from, c.to));
        SDL_RenderFlush(renderer);
        int shown = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) shown += Pixel(x, y) == background ? 0 : 1;
        EXPECT_EQ(painted, c.shows ? 1 : 0);
        EXPECT_EQ(shown > 0, c.shows);
    }
}

// What a first picture painted on the processor (texts rasterised, a large picture's tiles
// scaled), painted ahead for the next start before there is a renderer and on a thread of its own,
// is taken up where that picture draws the same, which then shows the same pixels and needs the
// picture's own pixels no more. Work painted for another window size is not taken up, and the
// picture shows as it is drawn.
TEST_F(SdlPainterTest, WorkPaintedAheadIsTakenUpWhereTheFirstPictureDrawsTheSame) {
    const TextRenderer textRenderer;
    int painted = 0;
    Picture picture;
    picture.path = "Test/Noise";
    picture.width = 173;
    picture.height = 131;
    picture.opaque = true;
    picture.paint = [&painted] {
        ++painted;
        return Noise(173, 131);
    };
    // The picture across most of the screen (tiles on this renderer), a text of two centred lines,
    // an outlined one and one with a gradient laid over it, all sized by `scale`.
    auto listAt = [&picture](float scale) {
        DrawList list = PictureQuad(picture, {10.0f, 5.0f}, {10.0f + 400.0f * scale, 5.0f + 250.0f * scale});
        const Color white{1.0f, 1.0f, 1.0f, 1.0f};
        auto text = [&](std::string words, float size, std::array<Color, 4> corners) -> DrawText& {
            DrawText& t = list.commands.emplace_back().text.emplace();
            t.text = std::move(words);
            t.box = {20, 20, 440, 200};
            t.pixelSize = size * scale;
            t.corners = corners;
            return t;
        };
        text("Land softly.\nLand fast, keep fuel.", 20, {kOpaque, kOpaque, kOpaque, kOpaque});
        DrawText& title = text("RETROBURN", 40, {white, white, white, white});
        title.bold = true;
        title.alignment = TextAlignment::Top;
        title.outlinePixels = 3;
        title.outlineColor = kPanel;
        text("Play", 30, {kOpaque, kOpaque, kPanel, kPanel}).alignment = TextAlignment::BottomRight;
        return list;
    };
    auto shown = [this](SdlPainter& painter, const DrawList& list) {
        painter.Paint(list);
        SDL_RenderFlush(renderer);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     y * surface->pitch);
            pixels.insert(pixels.end(), row, row + kWidth);
        }
        return pixels;
    };
    std::string error;
    SdlPainter first(renderer);
    ASSERT_TRUE(first.LoadFonts(error)) << error;
    shown(first, listAt(1.0f));
    first.EndFrame();
    const FirstPicture work = first.FirstPictureWork();
    // Each text and its outline, and the 5 x 3 tiles of the picture scaled to 400 x 250.
    ASSERT_EQ(work.texts.size(), 4u);
    ASSERT_EQ(work.tiles.size(), 15u);
    std::vector<SdlPainter::TileKey> tiles;
    for (const FirstPicture::Tile& tile : work.tiles) {
        EXPECT_EQ(tile.picture, picture.path);
        tiles.push_back({&picture, tile.width, tile.height, tile.column, tile.row});
    }
    const struct {
        const char* what;
        float scale;
        std::size_t taken;
    } cases[] = {
        {"the same picture", 1.0f, 19},
        {"a window a little larger", 1.1f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawList list = listAt(c.scale);
        SdlPainter plain(renderer);
        ASSERT_TRUE(plain.LoadFonts(error)) << error;
        const std::vector<std::uint32_t> expected = shown(plain, list);
        SdlPainter ahead;
        bool loaded = false;
        std::thread([&] {
            loaded = ahead.LoadFonts(error);
            ahead.PaintAhead(work.texts, tiles);
        }).join();
        ASSERT_TRUE(loaded) << error;
        picture.DropPixels();
        painted = 0;
        ahead.UseRenderer(renderer);
        EXPECT_TRUE(shown(ahead, list) == expected);
        EXPECT_EQ(ahead.TakenAhead(), c.taken);
        EXPECT_EQ(painted, c.taken > 0 ? 0 : 1);
        ahead.EndFrame();
        if (c.taken > 0) { EXPECT_EQ(ahead.FirstPictureWork(), work); }
    }
}

}  // namespace
}  // namespace rb
