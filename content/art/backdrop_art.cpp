#include <cmath>
#include <vector>

#include "content/art/art.hpp"
#include "foundation/constants.hpp"
#include "platform/render/raster.hpp"

namespace rb::art {

namespace {

// Backdrops are soft and far away: fewer pixels per unit than the sprites.
constexpr float kBackdropPixels = 12.0f;
constexpr float kHalfW = kBackdropWidth * 0.5f;
constexpr float kHalfH = kBackdropHeight * 0.5f;

// Picture units of a world height, for a backdrop standing at kBackdropCentreY.
constexpr float At(float worldY) { return worldY - kBackdropCentreY; }

struct Ridge {
    float base = 0.0f;       // picture units
    float amplitude = 1.0f;  // picture units
    int features = 6;        // hills across the picture, a whole number so it tiles
    unsigned seed = 1;
    float plateau = 0.0f;  // 0: rounded hills; towards 1: flat tops with steep sides (mesas)
    Color color;
};

// Height of a tiling ridge line at x, in picture units.
float RidgeHeight(const Ridge& ridge, float x) {
    const float u = (x + kHalfW) / kBackdropWidth;  // 0..1 across the picture
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    int period = ridge.features;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight *
               TileNoise(u * static_cast<float>(period), 0.5f + static_cast<float>(octave) * 7.0f, period, ridge.seed);
        total += weight;
        weight *= 0.45f;
        period *= 2;
    }
    float h = sum / total;  // about 0.2..0.8
    if (ridge.plateau > 0.0f) {
        const float steps = 3.0f;
        const float level = std::floor(h * steps);
        const float within = h * steps - level;
        const float edge = std::pow(Clamp01((within - 0.5f) * (1.0f + 8.0f * ridge.plateau) + 0.5f), 1.0f);
        h = Lerp(h, (level + edge) / steps, ridge.plateau);
    }
    return ridge.base + (h - 0.5f) * 2.0f * ridge.amplitude;
}

void PaintRidge(Raster& r, const Ridge& ridge) {
    // One height per pixel column; the fill looks it up.
    std::vector<float> heights(static_cast<std::size_t>(r.PixelWidth()));
    float highest = -kHalfH;
    for (int x = 0; x < r.PixelWidth(); ++x) {
        heights[static_cast<std::size_t>(x)] = RidgeHeight(ridge, r.PointOf(x, 0).x);
        highest = std::max(highest, heights[static_cast<std::size_t>(x)]);
    }
    const float ppu = r.PixelsPerUnit();
    auto height = [&](float x) {
        const int column = std::clamp(static_cast<int>((x + kHalfW) * ppu), 0, r.PixelWidth() - 1);
        return heights[static_cast<std::size_t>(column)];
    };
    const Color top = ridge.color;
    const Color foot = Lerp(ridge.color, Color{0.0f, 0.0f, 0.0f, 1.0f}, 0.25f);
    r.Fill([&](Vec2 p) { return p.y - height(p.x); },
           [&](Vec2 p) { return Lerp(top, foot, Clamp01((height(p.x) - p.y) / 10.0f)); },
           Area{{-kHalfW, -kHalfH}, {kHalfW, highest + 1.0f}});
}

float Hash01(unsigned i, unsigned seed) {
    unsigned h = i * 2654435761u ^ seed * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// Stars scattered over the picture, fewer towards the ground; each is drawn a picture width to
// either side as well, so stars on the edge tile without a cut.
void PaintStars(Raster& r, int count, float brightness, unsigned seed) {
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<unsigned>(i);
        const float x = (Hash01(n * 4 + 0, seed) - 0.5f) * kBackdropWidth;
        const float y = -kHalfH + kBackdropHeight * std::sqrt(Hash01(n * 4 + 1, seed));
        const float radius = 0.05f + 0.1f * Hash01(n * 4 + 2, seed) * Hash01(n * 4 + 2, seed);
        const float alpha = brightness * (0.35f + 0.65f * Hash01(n * 4 + 3, seed));
        for (const float shift : {-kBackdropWidth, 0.0f, kBackdropWidth}) {
            const Vec2 c{x + shift, y};
            r.Fill([&](Vec2 p) { return shape::Circle(p, c, radius); },
                   [&](Vec2 p) {
                       return Color{1.0f, 0.96f, 1.0f, alpha * Clamp01(1.2f - (p - c).Length() / radius * 0.5f)};
                   },
                   Area{{c.x - radius, c.y - radius}, {c.x + radius, c.y + radius}});
        }
    }
}

// A lit sphere with a crescent of light from the upper left.
void PaintPlanet(Raster& r, Vec2 centre, float radius, Color lit, Color dark) {
    const Area box{{centre.x - radius * 1.3f, centre.y - radius * 1.3f},
                   {centre.x + radius * 1.3f, centre.y + radius * 1.3f}};
    r.Fill([&](Vec2 p) { return shape::Circle(p, centre, radius * 1.25f); },
           [&](Vec2 p) { return WithAlpha(lit, 0.12f * Clamp01(1.25f - (p - centre).Length() / radius) * 4.0f); }, box);
    r.Fill([&](Vec2 p) { return shape::Circle(p, centre, radius); },
           [&](Vec2 p) {
               const Vec2 light = centre + Vec2{-0.45f, 0.35f} * radius;
               const float t = Clamp01(((p - light).Length() / radius - 0.55f) * 1.6f);
               return Lerp(lit, dark, t);
           },
           box);
}

// A soft band of haze over the horizon, the same across the whole width, so that where
// neighbouring pictures overlap the one on top continues the other.
void PaintHaze(Raster& r, float from, float to, Color color) {
    r.Fill([&](Vec2 p) { return p.y - to; },
           [&](Vec2 p) { return WithAlpha(color, color.a * Clamp01((to - p.y) / (to - from))); },
           Area{{-kHalfW, -kHalfH}, {kHalfW, to}});
}

// The stage's sky under everything else: the picture is opaque and drawn without blending, over
// nothing cleared.
void PaintSky(Raster& r, Stage stage) {
    const Color sky = Constants::StageColor[static_cast<std::size_t>(stage)];
    r.Fill([](Vec2) { return -1.0f; }, [&](Vec2) { return sky; }, Area{{-kHalfW, -kHalfH}, {kHalfW, kHalfH}});
}

}  // namespace

// Stars fill the sky of the whole playing field; ridges rise behind the lower part of a level.
Artwork MoonBackdrop() {
    return {{{-kHalfW, -kHalfH}, {kHalfW, kHalfH}},
            kBackdropPixels,
            [=](Raster& r) {
                PaintSky(r, Stage::moon);
                PaintStars(r, 320, 0.9f, 11);
                PaintPlanet(r, {11.0f, At(44.0f)}, 3.2f, Color{0.98f, 0.82f, 0.98f, 1.0f},
                            Color{0.52f, 0.14f, 0.66f, 1.0f});
                PaintHaze(r, At(0.0f), At(24.0f), Color{0.85f, 0.45f, 0.95f, 0.18f});
                PaintRidge(r, {At(12.5f), 4.0f, 5, 3, 0.0f, Color{0.52f, 0.16f, 0.66f, 1.0f}});
                PaintRidge(r, {At(8.0f), 2.6f, 7, 5, 0.0f, Color{0.40f, 0.11f, 0.54f, 1.0f}});
                PaintRidge(r, {At(4.0f), 1.4f, 11, 9, 0.0f, Color{0.27f, 0.07f, 0.39f, 1.0f}});
            },
            true};
}

// Space and saturn show it too, under the same sky colour as mars.
Artwork MarsBackdrop() {
    return {
        {{-kHalfW, -kHalfH}, {kHalfW, kHalfH}},
        kBackdropPixels,
        [=](Raster& r) {
            PaintSky(r, Stage::mars);
            PaintStars(r, 120, 0.45f, 23);
            PaintPlanet(r, {-13.0f, At(46.0f)}, 1.6f, Color{1.0f, 0.85f, 0.7f, 1.0f}, Color{0.62f, 0.24f, 0.12f, 1.0f});
            PaintHaze(r, At(0.0f), At(26.0f), Color{1.0f, 0.62f, 0.35f, 0.3f});
            PaintRidge(r, {At(13.0f), 4.0f, 4, 31, 0.85f, Color{0.66f, 0.25f, 0.12f, 1.0f}});
            PaintRidge(r, {At(8.0f), 2.4f, 6, 37, 0.0f, Color{0.53f, 0.18f, 0.09f, 1.0f}});
            PaintRidge(r, {At(4.0f), 1.3f, 10, 41, 0.3f, Color{0.37f, 0.11f, 0.07f, 1.0f}});
        },
        true};
}

}  // namespace rb::art
