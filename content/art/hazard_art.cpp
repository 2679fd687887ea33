/*
 * Describes the meteorite and the black hole as artworks: an area in world units, a resolution,
 * and a function that paints the picture when it is given a raster. Each shape is a distance
 * function, negative inside, and the fills go from back to front, so a later one covers what lies
 * under it. Changing the order of the fills therefore changes the picture.
 */
#include <array>
#include <cmath>

#include "content/art/art.hpp"
#include "platform/render/raster.hpp"

namespace rb::art {

namespace {

constexpr float kSpritePixels = 64.0f;
constexpr Color kInk{0.10f, 0.08f, 0.16f, 1.0f};

}  // namespace

// The area just holds the widest fill, 0.03 + 0.12 beyond the outline: 0.6 + 0.15 = 0.75 on the
// right and 0.55 + 0.15 = 0.7 at the top. A wider one needs a larger area.
Artwork Meteorit() {
    // The meteorite's collider, a six-cornered rock about 1.2 across.
    const std::array<Vec2, 6> outline{Vec2{0.6f, 0.0f},  Vec2{0.3f, 0.5f},    Vec2{-0.3f, 0.55f},
                                      Vec2{-0.6f, 0.1f}, Vec2{-0.4f, -0.45f}, Vec2{0.25f, -0.5f}};
    return {
        {{-0.75f, -0.7f}, {0.75f, 0.7f}}, kSpritePixels, [=](Raster& r) {
            const Area all = r.Whole();
            // Taking 0.03 off the distance grows the polygon by that much and rounds its corners.
            auto rock = [&](Vec2 p) { return shape::Polygon(p, outline) - 0.03f; };
            // A glow of heat around it, then the rock, lit from the upper left and hot on its lower side.
            r.Fill([&](Vec2 p) { return rock(p) - 0.12f; },
                   [&](Vec2 p) {
                       return Color{1.0f, 0.55f, 0.2f, 0.35f * Clamp01(1.0f - (rock(p) + 0.12f) / 0.12f)};
                   },
                   all);
            // The rock covers the inside of this fill and leaves a rim of ink 0.04 wide.
            r.Fill([&](Vec2 p) { return rock(p) - 0.04f; }, kInk, all);
            r.Fill(
                rock,
                [](Vec2 p) {
                    const float light =
                        Clamp01(0.55f + (p.y - p.x) * 0.45f) * (0.8f + 0.2f * TileNoise(p.x * 9.0f, p.y * 9.0f, 64, 7));
                    const Color stone = Lerp(Color{0.30f, 0.24f, 0.24f, 1.0f}, Color{0.62f, 0.54f, 0.50f, 1.0f}, light);
                    // Heat starts where y + 0.3x falls below about -0.18; at (0, -0.5) it is 0.7 -
                    // 0.25 = 0.45 of the way to orange.
                    return Lerp(stone, Color{1.0f, 0.45f, 0.15f, 1.0f}, Clamp01(-(p.y + p.x * 0.3f) * 1.4f - 0.25f));
                },
                all);
            const std::array<std::pair<Vec2, float>, 3> craters{
                {{{-0.18f, 0.2f}, 0.13f}, {{0.22f, 0.12f}, 0.09f}, {{-0.05f, -0.22f}, 0.08f}}};
            for (const auto& crater : craters) {
                const Vec2 at = crater.first;
                const float radius = crater.second;
                // max keeps only what lies in both shapes, so a crater cannot spill over the
                // rock's edge.
                r.Fill([&](Vec2 p) { return std::max(shape::Circle(p, at, radius), rock(p)); },
                       Color{0.22f, 0.17f, 0.18f, 0.75f}, all);
                r.Fill(
                    [&](Vec2 p) {
                        // The smaller, lighter disc is shifted down and right, which leaves the
                        // dark one showing as a shadow on the upper left. For radius 0.13 the dark
                        // edge is about 0.06 wide there and almost nothing opposite.
                        return std::max(shape::Circle(p, at + Vec2{0.02f, -0.02f}, radius * 0.75f), rock(p));
                    },
                    Color{0.40f, 0.33f, 0.32f, 0.8f}, all);
            }
        }};
}

Artwork BlackHole() {
    // A hole of radius 1 (its collider): a black core inside a bright rim and a swirling disc.
    return {
        {{-1.7f, -1.7f}, {1.7f, 1.7f}}, kSpritePixels, [=](Raster& r) {
            const Area all = r.Whole();
            r.Fill([](Vec2 p) { return shape::Circle(p, {}, 1.68f); },
                   [](Vec2 p) {
                       const float d = p.Length();
                       // The angle's factor of 3 gives three arms; being whole, it leaves no seam
                       // where atan2 jumps from pi to -pi. The term d * 9 bends them by 3 radians
                       // per unit of distance.
                       const float angle = std::atan2(p.y, p.x);
                       // Two spiral arms winding inwards.
                       const float arms = 0.5f + 0.5f * std::sin(angle * 3.0f + d * 9.0f);
                       // Full strength at the hole's edge, d = 1, and nothing at the disc's rim, d
                       // = 1.68.
                       const float fade = Clamp01((1.68f - d) / 0.68f);
                       // Icy blue stands out against the violet and the rust skies alike.
                       const Color outer{0.10f, 0.40f, 0.95f, 1.0f};
                       const Color inner{0.80f, 0.97f, 1.0f, 1.0f};
                       const Color c = Lerp(outer, inner, Clamp01((1.5f - d) / 0.5f));
                       return WithAlpha(c, fade * (0.2f + 0.8f * arms * arms));
                   },
                   all);
            // Spans 0.99 to 1.07; the core, painted next, covers the part inside 1.
            r.Fill([](Vec2 p) { return std::abs(p.Length() - 1.03f) - 0.04f; }, Color{0.9f, 0.98f, 1.0f, 0.95f}, all);
            r.Fill([](Vec2 p) { return shape::Circle(p, {}, 1.0f); },
                   [](Vec2 p) {
                       // Darkest up to 0.6 from the centre, fully violet at the edge: (1 - 0.6) *
                       // 2.5 = 1.
                       return Lerp(Color{0.0f, 0.0f, 0.02f, 1.0f}, Color{0.12f, 0.02f, 0.2f, 1.0f},
                                   Clamp01(p.Length() - 0.6f) * 2.5f);
                   },
                   all);
        }};
}

}  // namespace rb::art
