#include <array>
#include <cmath>

#include "content/art/art.hpp"
#include "platform/render/raster.hpp"

namespace rb::art {

namespace {

constexpr Color kInk{0.10f, 0.08f, 0.16f, 1.0f};
constexpr Color kGold{1.0f, 0.86f, 0.36f, 1.0f};
constexpr Color kAmber{0.96f, 0.52f, 0.16f, 1.0f};

}  // namespace

Artwork HelpArrow() {
    // Points along -x: a head 1.1 long and a shaft, about 2 world units in all.
    const std::array<Vec2, 7> outline{Vec2{-1.0f, 0.0f},   Vec2{-0.1f, 0.62f},  Vec2{-0.1f, 0.24f}, Vec2{0.95f, 0.24f},
                                      Vec2{0.95f, -0.24f}, Vec2{-0.1f, -0.24f}, Vec2{-0.1f, -0.62f}};
    return {{{-1.15f, -0.8f}, {1.1f, 0.8f}}, 64.0f, [=](Raster& r) {
                const Area all = r.Whole();
                auto arrow = [&](Vec2 p) { return shape::Polygon(p, outline) - 0.02f; };
                r.Fill([&](Vec2 p) { return arrow(p) - 0.07f; }, kInk, all);
                // Bright at the tip, warmer towards the tail; a lit upper edge.
                r.Fill(
                    arrow,
                    [](Vec2 p) { return Lerp(kGold, kAmber, Clamp01((p.x + 0.8f) / 1.8f + (0.3f - p.y) * 0.4f)); },
                    all);
                r.Fill([&](Vec2 p) { return std::max(arrow(p) + 0.08f, -p.y + 0.05f); },
                       Color{1.0f, 1.0f, 0.85f, 0.45f}, all);
            }};
}

}  // namespace rb::art
