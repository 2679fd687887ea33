/*
 * Builds artworks for a level's crates, rocks and landing pads in the size or outline the caller
 * gives. Each function works out the picture's area at once and returns it with a paint function
 * that holds its own copies of the measurements, since painting may happen after the call has
 * ended. Painting goes from an ink silhouette through the body to the details, and each layer
 * relies on covering the one before. The margins around the shapes have to grow with anything
 * drawn further out.
 */
#include <algorithm>
#include <cmath>

#include "content/art/art.hpp"

namespace rb::art {

namespace {

constexpr float kSpritePixels = 64.0f;
constexpr Color kInk{0.10f, 0.08f, 0.16f, 1.0f};
constexpr float kInkWidth = 0.04f;

// The area of a shape centred on the origin, with `half` its half extents and `margin` added on
// all four sides.
Area Around(Vec2 half, float margin) {
    return {{-half.x - margin, -half.y - margin}, {half.x + margin, half.y + margin}};
}

}  // namespace

Artwork Crate(Vec2 size) {
    const Vec2 h = size * 0.5f;
    return {Around(h, kInkWidth + 0.02f), kSpritePixels, [h](Raster& r) {
                const Area all = r.Whole();
                const Color wood{0.80f, 0.56f, 0.30f, 1.0f};
                const Color dark{0.46f, 0.28f, 0.14f, 1.0f};
                // At most 0.09, but thinner on small crates so that the planks keep 70% of the
                // shorter half side: a side of 0.4 gives 0.2 * 0.3 = 0.06.
                const float frame = std::min(0.09f, std::min(h.x, h.y) * 0.3f);
                auto box = [h](Vec2 p) { return shape::Box(p, {}, h, 0.03f); };
                r.Fill([&](Vec2 p) { return box(p) - kInkWidth; }, kInk, all);
                // Dark over the whole box; the planks then cover all but the frame.
                r.Fill(box, dark, all);
                // Planks inside the frame, with seams.
                const Vec2 inner = h - Vec2{frame, frame};
                // The noise changes much faster along y than along x, which stretches it into
                // grain running sideways.
                r.Fill([&](Vec2 p) { return shape::Box(p, {}, inner); },
                       [&](Vec2 p) { return Lerp(wood, dark, 0.18f * TileNoise(p.x * 3.0f, p.y * 28.0f, 97, 5)); },
                       all);
                // Two seams, at a third of inner.y below and above the middle, make three planks.
                // The next step lands on the top edge itself, and the 0.01 keeps rounding from
                // drawing a seam there.
                for (float y = -inner.y + inner.y * 2.0f / 3.0f; y < inner.y - 0.01f; y += inner.y * 2.0f / 3.0f) {
                    r.Fill([&](Vec2 p) { return std::max(shape::Box(p, {}, inner), std::abs(p.y - y) - 0.008f); },
                           WithAlpha(dark, 0.8f), all);
                }
                // The brace from corner to corner, and nails.
                r.Fill(
                    [&](Vec2 p) {
                        // Clipped to the planks, because the brace's thickness would otherwise run
                        // over the frame at the corners.
                        return std::max(shape::Segment(p, {-inner.x, -inner.y}, {inner.x, inner.y}, frame * 0.45f),
                                        shape::Box(p, {}, inner));
                    },
                    dark, all);
                for (const Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                    // The middle of the frame's corner, half a frame in from both edges.
                    const Vec2 at{corner.x * (h.x - frame * 0.5f), corner.y * (h.y - frame * 0.5f)};
                    r.Fill([&](Vec2 p) { return shape::Circle(p, at, frame * 0.22f); }, Color{0.85f, 0.85f, 0.9f, 1.0f},
                           all);
                }
            }};
}

Artwork Rock(const std::vector<Vec2>& outline, bool moonStone) {
    // Starts inside out, so that the first point sets both corners. The outline needs at least one
    // point, or the area stays inverted.
    Vec2 lo{1e9f, 1e9f};
    Vec2 hi{-1e9f, -1e9f};
    for (const Vec2 p : outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The silhouette reaches 0.02 + 0.04 = 0.06 beyond the outline, which leaves 0.02 to spare.
    const float margin = kInkWidth + 0.04f;
    const Color light = moonStone ? Color{0.80f, 0.78f, 0.84f, 1.0f} : Color{0.86f, 0.60f, 0.44f, 1.0f};
    const Color shade = moonStone ? Color{0.38f, 0.35f, 0.45f, 1.0f} : Color{0.45f, 0.24f, 0.16f, 1.0f};
    // The outline is captured by value: the parameter is only a reference to the caller's vector.
    return {{{lo.x - margin, lo.y - margin}, {hi.x + margin, hi.y + margin}},
            kSpritePixels,
            [outline, light, shade](Raster& r) {
                const Area all = r.Whole();
                auto rock = [&](Vec2 p) { return shape::Polygon(p, outline) - 0.02f; };
                r.Fill([&](Vec2 p) { return rock(p) - kInkWidth; }, kInk, all);
                r.Fill(
                    rock,
                    [&](Vec2 p) {
                        // Measured from the origin and not from the rock's middle: the light is
                        // full once y - x passes about 0.83, so an outline should lie around the
                        // origin.
                        const float lit = Clamp01(0.5f + (p.y - p.x) * 0.6f);
                        const float grain = 0.75f + 0.25f * TileNoise(p.x * 11.0f + 3.0f, p.y * 11.0f, 101, 13);
                        return Lerp(shade, light, lit * grain);
                    },
                    all);
            }};
}

Artwork LandingPad(Vec2 size) {
    const Vec2 h = size * 0.5f;
    // The room above is for the lights, whose glow reaches 0.02 + 0.15 = 0.17 over the pad; the
    // margin is 0.2.
    return {Around(h, kInkWidth + 0.16f), kSpritePixels, [h](Raster& r) {
                const Area all = r.Whole();
                const Color steel{0.80f, 0.84f, 0.90f, 1.0f};
                const Color steelDark{0.46f, 0.50f, 0.60f, 1.0f};
                const Color yellow{1.0f, 0.80f, 0.18f, 1.0f};
                auto pad = [h](Vec2 p) { return shape::Box(p, {}, h, 0.05f); };
                r.Fill([&](Vec2 p) { return pad(p) - kInkWidth; }, kInk, all);
                r.Fill(
                    pad, [&](Vec2 p) { return Lerp(steel, steelDark, Clamp01((h.y - p.y) / (2.0f * h.y))); }, all);
                // A bright deck along the top, and warning stripes at both ends.
                r.Fill([&](Vec2 p) { return std::max(pad(p), std::abs(p.y - (h.y - 0.06f)) - 0.05f); },
                       Color{0.95f, 0.97f, 1.0f, 1.0f}, all);
                // 0.7 on wide pads, less on narrow ones: with h.x = 1 it is 0.35, so the two zones
                // never meet in the middle.
                const float stripeZone = std::min(0.7f, h.x * 0.35f);
                r.Fill(
                    [&](Vec2 p) {
                        // Negative only within stripeZone of either end.
                        const float inZone = h.x - stripeZone - std::abs(p.x);
                        // Negative for the first half of each period, so stripes 0.1 wide along x
                        // repeat every 0.2. The factor 0.2 below undoes the scaling by 5, and the
                        // last term keeps the stripes under the bright deck.
                        const float band = std::fmod(std::abs(p.x + p.y) * 5.0f, 1.0f) - 0.5f;
                        return std::max({pad(p), inZone, band * 0.2f, p.y - (h.y - 0.12f)});
                    },
                    yellow, all);
                // Landing lights, glowing above the deck's ends.
                for (const float side : {-1.0f, 1.0f}) {
                    // Set 0.18 in from the end, so that the glow of radius 0.15 does not pass the
                    // pad's side.
                    const Vec2 light{side * (h.x - 0.18f), h.y + 0.02f};
                    r.Fill([&](Vec2 p) { return shape::Circle(p, light, 0.15f); },
                           [&](Vec2 p) {
                               return Color{0.5f, 1.0f, 0.6f, 0.5f * Clamp01(1.0f - (p - light).Length() / 0.15f)};
                           },
                           all);
                    r.Fill([&](Vec2 p) { return shape::Circle(p, light, 0.06f); }, Color{0.75f, 1.0f, 0.8f, 1.0f}, all);
                }
            }};
}

}  // namespace rb::art
