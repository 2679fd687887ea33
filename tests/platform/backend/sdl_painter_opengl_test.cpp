// The window's painter on SDL's OpenGL renderer, drawing into a texture of a hidden window of SDL's
// offscreen driver: Mesa draws it on the processor, no display needed.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_painter.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/draw_list.hpp"

namespace rb {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
constexpr Color kBackground{0.1f, 0.15f, 0.3f, 1.0f};

// 0xAARRGGBB of every pixel.
using Pixels = std::vector<std::uint32_t>;

std::string Text(std::uint32_t argb) {
    return std::to_string(argb >> 16 & 0xffu) + "," + std::to_string(argb >> 8 & 0xffu) + "," +
           std::to_string(argb & 0xffu);
}

// The files of the libraries loaded now.
std::set<std::string> LoadedLibraries() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name != nullptr && *info->dlpi_name != '\0')
                static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

class OpenGlPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::set<std::string> before = LoadedLibraries();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("painter", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0) << SDL_GetError();
        // The graphics driver keeps some of what it allocates for the life of the process, where
        // the sanitizer build's leak check finds it as long as the driver stays loaded: it does,
        // past SDL's quit.
        for (const std::string& name : LoadedLibraries()) {
            if (!before.contains(name)) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
    void TearDown() override {
        if (target != nullptr) SDL_DestroyTexture(target);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    DrawList List() const {
        DrawList list;
        list.background = kBackground;
        list.width = kWidth;
        list.height = kHeight;
        return list;
    }
    Pixels Read() const {
        Pixels pixels(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4), 0)
            << SDL_GetError();
        return pixels;
    }
    static std::uint32_t At(const Pixels& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
};

// A quad of `picture` over the pixels from `x`, `y` on, at the picture's own size.
DrawCommand Drawn(const Picture& picture, int x, int y) {
    DrawCommand quad;
    quad.picture = &picture;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const auto left = static_cast<float>(x);
    const auto top = static_cast<float>(y);
    const auto right = static_cast<float>(x + picture.width);
    const auto bottom = static_cast<float>(y + picture.height);
    quad.vertices = {{{left, top}, white, {0, 0}},
                     {{right, top}, white, {1, 0}},
                     {{right, bottom}, white, {1, 1}},
                     {{left, bottom}, white, {0, 1}}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

// Pictures keep their pixels as 0xRRGGBBAA, the renderer its textures otherwise: each channel of
// every pixel still shows in its place, opaque and blended, and so do the discs in a panel's
// corners (white where they cover, nothing beyond).
TEST_F(OpenGlPainterTest, APicturesChannelsShowInTheirPlaces) {
    constexpr int kSide = 8;
    auto rgba = [](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        return r << 24 | g << 16 | b << 8 | a;
    };
    // Red across, green down, blue the other way: no two channels alike anywhere.
    auto channels = [](int x, int y) {
        return std::array<std::uint32_t, 3>{static_cast<std::uint32_t>(30 * x + 10),
                                            static_cast<std::uint32_t>(30 * y + 5),
                                            static_cast<std::uint32_t>(240 - 25 * x - 3 * y)};
    };
    Picture opaque;
    opaque.path = "Test/Opaque";
    opaque.width = opaque.height = kSide;
    opaque.opaque = true;
    Picture translucent = opaque;
    translucent.path = "Test/Translucent";
    translucent.opaque = false;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const auto [r, g, b] = channels(x, y);
            opaque.pixels.push_back(rgba(r, g, b, 255));
            translucent.pixels.push_back(rgba(r, g, b, 64 + 16 * static_cast<std::uint32_t>(x)));
        }
    }
    DrawList list = List();
    list.commands.push_back(Drawn(opaque, 10, 20));
    list.commands.push_back(Drawn(translucent, 40, 20));
    const Color panel{0.9f, 0.4f, 0.2f, 1.0f};
    list.commands.emplace_back().panel = DrawPanel{{80, 10, 60, 60}, 20, panel};
    SdlPainter painter(renderer);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first picture" : "a later picture");
        painter.Paint(list);
        const Pixels seen = Read();
        const std::uint32_t back[3] = {26, 38, 77};  // the background's red, green and blue
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const auto c = channels(x, y);
                const std::uint32_t o = At(seen, 10 + x, 20 + y);
                EXPECT_EQ(o & 0xffffffu, c[0] << 16 | c[1] << 8 | c[2]) << x << "," << y << " is " << Text(o);
                const std::uint32_t t = At(seen, 40 + x, 20 + y);
                const auto alpha = static_cast<int>(64 + 16 * x);
                for (int k = 0; k < 3; ++k) {
                    const auto shown = static_cast<int>(t >> (16 - 8 * k) & 0xffu);
                    const int blended = (static_cast<int>(c[static_cast<std::size_t>(k)]) * alpha +
                                         static_cast<int>(back[k]) * (255 - alpha) + 127) /
                                        255;
                    EXPECT_LE(std::abs(shown - blended), 1) << x << "," << y << " is " << Text(t) << ", channel " << k;
                }
            }
        }
        // Deep inside a corner's disc the panel's colour; in the corner beyond the disc the background.
        EXPECT_EQ(Text(At(seen, 88, 18)), "230,102,51");
        EXPECT_EQ(Text(At(seen, 81, 11)), "26,38,77");
        EXPECT_EQ(Text(At(seen, 138, 68)), "26,38,77");
        painter.EndFrame();
    }
}

// The first picture makes the textures of the panels' corners; the later ones draw with those it
// kept: every pixel the same, opaque or translucent, over each other, with rounded corners or
// square ones, and a mesh with a colour at each corner.
TEST_F(OpenGlPainterTest, TheFirstPicturesFillsAndPlainMeshesShowAsTheLaterOnes) {
    DrawList list = List();
    list.commands.emplace_back().panel = DrawPanel{{5, 5, 70, 40}, 0, {0.3f, 0.8f, 0.6f, 1.0f}};
    list.commands.emplace_back().panel = DrawPanel{{30.4f, 20.6f, 80, 50}, 12, {0.9f, 0.4f, 0.2f, 0.55f}};
    list.commands.emplace_back().panel = DrawPanel{{100, 3, 55, 30}, 6, {0.95f, 0.9f, 0.1f, 1.0f}};
    list.commands.emplace_back().panel = DrawPanel{{120, 50, 35, 35}, 0, {0.2f, 0.3f, 1.0f, 0.3f}};
    DrawCommand& mesh = list.commands.emplace_back();
    mesh.vertices = {
        {{10.5f, 85}, {1, 0, 0, 1}, {}}, {{150, 60.3f}, {0, 1, 0, 0.5f}, {}}, {{60, 40}, {0, 0, 1, 0.8f}, {}}};
    mesh.indices = {0, 1, 2};
    SdlPainter painter(renderer);
    painter.Paint(list);
    const Pixels first = Read();
    painter.EndFrame();
    painter.Paint(list);
    const Pixels later = Read();
    int drawn = 0;
    int differ = 0;
    std::string firstDiffering;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            drawn += Text(At(later, x, y)) == "26,38,77" ? 0 : 1;
            if ((At(first, x, y) & 0xffffffu) == (At(later, x, y) & 0xffffffu)) continue;
            if (differ++ == 0) {
                firstDiffering = std::to_string(x) + "," + std::to_string(y) + ": " + Text(At(first, x, y)) +
                                 " in the first, " + Text(At(later, x, y)) + " later";
            }
        }
    }
    EXPECT_GT(drawn, kWidth * kHeight / 2);
    EXPECT_EQ(differ, 0) << firstDiffering;
}

}  // namespace
}  // namespace rb
