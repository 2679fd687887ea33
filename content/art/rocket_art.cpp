#include <array>
#include <cmath>

#include "content/art/art.hpp"
#include "platform/render/raster.hpp"

namespace rb::art {

namespace {

// Art pixels per world unit: sharp up to about 1440 pixels for the 24 units of the phone-sized view.
constexpr float kSpritePixels = 64.0f;

constexpr Color kInk{0.10f, 0.08f, 0.16f, 1.0f};  // outlines
constexpr Color kHullWhite{0.95f, 0.94f, 0.97f, 1.0f};
constexpr Color kHullShade{0.62f, 0.62f, 0.74f, 1.0f};
constexpr Color kRed{0.93f, 0.25f, 0.27f, 1.0f};
constexpr Color kRedShade{0.62f, 0.12f, 0.20f, 1.0f};
constexpr Color kMetal{0.56f, 0.58f, 0.66f, 1.0f};
constexpr Color kMetalDark{0.26f, 0.27f, 0.34f, 1.0f};

// Light comes from the upper left: 0 on the lit side of a round body, 1 on the shaded side.
float SideShade(float x, float halfWidth) {
    const float t = Clamp01((x / halfWidth + 0.45f) / 1.45f);
    return t * t;
}

}  // namespace

Artwork RocketHull() {
    // The hull's collider: a body 1 wide from y -0.9 to 0.6 under a nose reaching 1.3.
    const std::array<Vec2, 5> outline{Vec2{-0.5f, -0.9f}, Vec2{0.5f, -0.9f}, Vec2{0.5f, 0.6f}, Vec2{0.0f, 1.3f},
                                      Vec2{-0.5f, 0.6f}};
    return {{{-0.6f, -1.0f}, {0.6f, 1.4f}}, kSpritePixels, [=](Raster& r) {
                const Area all = r.Whole();
                auto hull = [&](Vec2 p) { return shape::Polygon(p, outline) - 0.015f; };

                r.Fill([&](Vec2 p) { return hull(p) - 0.045f; }, kInk, all);
                r.Fill(
                    hull, [](Vec2 p) { return Lerp(kHullWhite, kHullShade, SideShade(p.x, 0.5f)); }, all);
                // Nose cone and the band at the foot, cut out of the hull's own outline.
                r.Fill([&](Vec2 p) { return std::max(hull(p), 0.56f - p.y); },
                       [](Vec2 p) { return Lerp(kRed, kRedShade, SideShade(p.x, 0.5f)); }, all);
                r.Fill([&](Vec2 p) { return std::max(hull(p), std::abs(p.y - 0.545f) - 0.018f); }, kInk, all);
                r.Fill([&](Vec2 p) { return std::max(hull(p), p.y + 0.72f); },
                       [](Vec2 p) { return Lerp(kRed, kRedShade, SideShade(p.x, 0.5f)); }, all);
                r.Fill([&](Vec2 p) { return std::max(hull(p), std::abs(p.y + 0.72f) - 0.016f); }, kInk, all);
                // A panel seam.
                r.Fill([&](Vec2 p) { return std::max(hull(p), std::abs(p.y + 0.25f) - 0.008f); },
                       WithAlpha(kHullShade, 0.8f), all);

                // The porthole: a metal ring around blue glass with a glint.
                const Vec2 window{0.0f, 0.15f};
                r.Fill([&](Vec2 p) { return shape::Circle(p, window, 0.25f); }, kInk, all);
                r.Fill([&](Vec2 p) { return shape::Circle(p, window, 0.215f); },
                       [&](Vec2 p) { return Lerp(kMetal, kMetalDark, Clamp01((window.y - p.y) * 2.5f + 0.5f)); }, all);
                r.Fill([&](Vec2 p) { return shape::Circle(p, window, 0.155f); },
                       [&](Vec2 p) {
                           const float t = Clamp01((window.y + 0.155f - p.y) / 0.31f);
                           return Lerp(Color{0.55f, 0.88f, 1.0f, 1.0f}, Color{0.10f, 0.30f, 0.62f, 1.0f}, t);
                       },
                       all);
                r.Fill(
                    [&](Vec2 p) {
                        return shape::Ellipse(p, window + Vec2{-0.055f, 0.06f}, {0.055f, 0.035f});
                    },
                    Color{1.0f, 1.0f, 1.0f, 0.85f}, all);
            }};
}

Artwork RocketEngine() {
    // In the engine part's frame; its origin sits 0.28 above the hull's bottom edge.
    return {{{-0.35f, -0.5f}, {0.35f, -0.1f}}, kSpritePixels, [=](Raster& r) {
                const Area all = r.Whole();
                const std::array<Vec2, 4> bell{Vec2{-0.15f, -0.16f}, Vec2{0.15f, -0.16f}, Vec2{0.25f, -0.42f},
                                               Vec2{-0.25f, -0.42f}};
                r.Fill([&](Vec2 p) { return shape::Polygon(p, bell) - 0.045f; }, kInk, all);
                r.Fill([&](Vec2 p) { return shape::Polygon(p, bell); },
                       [](Vec2 p) { return Lerp(kMetal, kMetalDark, SideShade(p.x, 0.25f)); }, all);
                // The glowing throat at the mouth of the bell.
                r.Fill(
                    [&](Vec2 p) {
                        return shape::Box(p, {0.0f, -0.41f}, {0.22f, 0.012f}, 0.01f);
                    },
                    Color{1.0f, 0.62f, 0.25f, 1.0f}, all);
                // Cooling rings.
                for (const float y : {-0.24f, -0.32f}) {
                    r.Fill([&](Vec2 p) { return std::max(shape::Polygon(p, bell), std::abs(p.y - y) - 0.012f); },
                           WithAlpha(kMetalDark, 0.9f), all);
                }
            }};
}

Artwork RocketFoot() {
    // The right foot: a pad 0.5 x 0.12 around the origin and a strut rising inwards to the hull.
    return {{{-0.5f, -0.15f}, {0.32f, 0.88f}}, kSpritePixels, [=](Raster& r) {
                const Area all = r.Whole();
                const Vec2 low{0.0f, 0.06f};
                const Vec2 high{-0.35f, 0.8f};
                const Vec2 sleeve = low + (high - low) * 0.55f;
                r.Fill([&](Vec2 p) { return shape::Segment(p, low, high, 0.085f); }, kInk, all);
                r.Fill([&](Vec2 p) { return shape::Segment(p, low, high, 0.045f); },
                       [](Vec2 p) { return Lerp(kMetal, kMetalDark, Clamp01(0.3f - p.y * 0.4f)); }, all);
                r.Fill([&](Vec2 p) { return shape::Segment(p, sleeve, high, 0.065f); },
                       [](Vec2 p) { return Lerp(kHullWhite, kHullShade, Clamp01(p.y * 0.6f)); }, all);
                r.Fill([&](Vec2 p) { return shape::Box(p, {}, {0.25f, 0.06f}, 0.04f) - 0.04f; }, kInk, all);
                r.Fill(
                    [&](Vec2 p) {
                        return shape::Box(p, {}, {0.25f, 0.06f}, 0.04f);
                    },
                    [](Vec2 p) {
                        return Lerp(kMetalDark, Color{0.16f, 0.16f, 0.22f, 1.0f}, Clamp01(0.5f - p.y * 6.0f));
                    },
                    all);
                r.Fill(
                    [&](Vec2 p) {
                        return shape::Box(p, {0.0f, 0.035f}, {0.2f, 0.012f}, 0.01f);
                    },
                    WithAlpha(kMetal, 0.9f), all);
            }};
}

Artwork Puff() {
    // White, so each particle's colour over life tints it; the alpha falls off softly to the rim.
    return {{{-0.5f, -0.5f}, {0.5f, 0.5f}}, 64.0f, [=](Raster& r) {
                r.Fill([](Vec2 p) { return shape::Circle(p, {}, 0.5f); },
                       [](Vec2 p) {
                           const float t = Clamp01(p.Length() / 0.5f);
                           const float a = (1.0f - t * t) * (1.0f - t * t);
                           return Color{1.0f, 1.0f, 1.0f, a};
                       },
                       r.Whole());
            }};
}

}  // namespace rb::art
