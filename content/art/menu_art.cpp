/*
 * Draws the menu's icons from distance functions that are negative inside a shape, zero on its
 * edge and positive outside. Small shapes are joined or cut into one distance, which a single
 * white fill turns into a picture; the spinner is filled dot by dot instead, because its dots
 * differ in alpha. The list at the end pairs each artwork with its resource name. Shapes have to
 * stay within one unit of the centre, since the icon area ends there.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/art.hpp"

namespace rb::art {

namespace {

// Icons are white shapes on clear ground, two units across, tinted by the image that shows them.
constexpr Area kIconArea{{-1.0f, -1.0f}, {1.0f, 1.0f}};
// Two units at 64 pixels each make an icon of 128 x 128.
constexpr float kIconPixelsPerUnit = 64.0f;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The nearer shape decides, so a point inside either one is inside the union.
float Union(float a, float b) { return std::min(a, b); }
// Inside `a` and outside `b`: with a = -0.3 and b = -0.1 the result is 0.1, so the point lies in
// the hole.
float Subtract(float a, float b) { return std::max(a, -b); }

// An arc of the circle around `centre`, from `from` to `to` degrees counter-clockwise, `half`
// thick on each side, with round ends.
float Arc(Vec2 p, Vec2 centre, float radius, float from, float to, float half) {
    const Vec2 q = p - centre;
    // atan2 gives -180 to 180 degrees. Raising the angle to `from` or above leaves only `to` to
    // compare: for an arc from 90 to 270, a point at -170 becomes 190 and lies within. The angle
    // is never lowered, so `from` must not be below -180.
    float angle = std::atan2(q.y, q.x) * kRadToDeg;
    while (angle < from) angle += 360.0f;
    if (angle <= to) return std::abs(q.Length() - radius) - half;
    // Beyond the sweep the nearest part of the arc is one of its two ends, each a disc as wide as
    // the stroke.
    const Vec2 a = centre + Vec2{radius, 0.0f}.Rotated(from);
    const Vec2 b = centre + Vec2{radius, 0.0f}.Rotated(to);
    return std::min(shape::Circle(p, a, half), shape::Circle(p, b, half));
}

Artwork Icon(std::function<float(Vec2)> distance) {
    return {kIconArea, kIconPixelsPerUnit, [distance](Raster& r) { r.Fill(distance, kWhite, kIconArea); }};
}

float Speaker(Vec2 p) {
    const std::array<Vec2, 6> body{Vec2{-0.8f, -0.28f}, Vec2{-0.42f, -0.28f}, Vec2{0.05f, -0.7f},
                                   Vec2{0.05f, 0.7f},   Vec2{-0.42f, 0.28f},  Vec2{-0.8f, 0.28f}};
    return shape::Polygon(p, body) - 0.04f;
}

float Gear(Vec2 p) {
    float d = shape::Circle(p, {}, 0.6f);
    for (int i = 0; i < 8; ++i) {
        // Turning the point back by the tooth's angle lets one box on the x axis serve for all
        // eight teeth. It starts at 0.52, inside the wheel's 0.6, so no gap shows.
        const Vec2 local = p.Rotated(-45.0f * static_cast<float>(i));
        d = Union(d, shape::Box(local, {0.72f, 0.0f}, {0.2f, 0.15f}, 0.05f));
    }
    return Subtract(d, shape::Circle(p, {}, 0.26f));
}

float Star(Vec2 p) {
    std::array<Vec2, 10> points{};
    for (int i = 0; i < 10; ++i) {
        // Tips and notches alternate every 36 degrees, starting with a tip straight up.
        const float radius = i % 2 == 0 ? 0.92f : 0.4f;
        points[static_cast<std::size_t>(i)] = Vec2{0.0f, radius}.Rotated(36.0f * static_cast<float>(i));
    }
    return shape::Polygon(p, points) - 0.03f;
}

float Podium(Vec2 p) {
    // The three steps share a foot at -0.7 and differ only in height: the tops are at -0.06, 0.34
    // and -0.3.
    const float left = shape::Box(p, {-0.56f, -0.38f}, {0.24f, 0.32f}, 0.05f);
    const float middle = shape::Box(p, {0.0f, -0.18f}, {0.24f, 0.52f}, 0.05f);
    const float right = shape::Box(p, {0.56f, -0.5f}, {0.24f, 0.2f}, 0.05f);
    // Scaling the point by 3.4 shrinks the star; dividing the result by 3.4 turns it back into a
    // distance in icon units, which the union needs.
    const float crown = Star((p - Vec2{0.0f, 0.64f}) * 3.4f) / 3.4f;
    return Union(Union(left, middle), Union(right, crown));
}

float Trophy(Vec2 p) {
    const float cup = Union(shape::Box(p, {0.0f, 0.52f}, {0.46f, 0.22f}), shape::Circle(p, {0.0f, 0.3f}, 0.46f));
    // Cuts off everything above 1.2 - 0.45 = 0.75, where the circle would bulge to 0.76.
    const float bowl = Subtract(cup, shape::Box(p, {0.0f, 1.2f}, {1.0f, 0.45f}));
    const float handles = Union(Arc(p, {-0.46f, 0.44f}, 0.24f, 90.0f, 270.0f, 0.07f),
                                Arc(p, {0.46f, 0.44f}, 0.24f, -90.0f, 90.0f, 0.07f));
    // Runs from -0.54 to -0.1, overlapping the bowl above and the base below.
    const float stem = shape::Box(p, {0.0f, -0.32f}, {0.1f, 0.22f});
    const float base = shape::Box(p, {0.0f, -0.66f}, {0.4f, 0.13f}, 0.05f);
    return Union(Union(bowl, handles), Union(stem, base));
}

float Chevron(Vec2 p, float direction) {
    // A direction of 1 points right and -1 mirrors the shape to the left.
    const Vec2 tip{0.34f * direction, 0.0f};
    return Union(shape::Segment(p, {-0.24f * direction, 0.6f}, tip, 0.14f),
                 shape::Segment(p, {-0.24f * direction, -0.6f}, tip, 0.14f));
}

float Cross(Vec2 p, float size, float half) {
    return Union(shape::Segment(p, {-size, -size}, {size, size}, half),
                 shape::Segment(p, {-size, size}, {size, -size}, half));
}

float Lock(Vec2 p) {
    const float body = shape::Box(p, {0.0f, -0.3f}, {0.56f, 0.44f}, 0.1f);
    // The arc ends at y = 0.22 but the body's top is at 0.14; the two small boxes bridge the gap.
    const float shackle =
        Union(Arc(p, {0.0f, 0.22f}, 0.34f, 0.0f, 180.0f, 0.1f),
              Union(shape::Box(p, {-0.34f, 0.16f}, {0.1f, 0.08f}), shape::Box(p, {0.34f, 0.16f}, {0.1f, 0.08f})));
    const float keyhole = Union(shape::Circle(p, {0.0f, -0.2f}, 0.12f), shape::Box(p, {0.0f, -0.42f}, {0.05f, 0.16f}));
    return Subtract(Union(body, shackle), keyhole);
}

float Refresh(Vec2 p) {
    const float ring = Arc(p, {}, 0.56f, 40.0f, 330.0f, 0.11f);
    // Must match the ring's radius and starting angle, or the arrowhead comes off the ring.
    const Vec2 end = Vec2{0.56f, 0.0f}.Rotated(40.0f);
    const std::array<Vec2, 3> head{end + Vec2{0.3f, 0.12f}, end + Vec2{-0.22f, 0.3f}, end + Vec2{0.02f, -0.28f}};
    return Union(ring, shape::Polygon(p, head));
}

float Magnifier(Vec2 p) {
    // abs turns the disc into a ring 0.11 thick on each side of radius 0.45. The handle starts
    // about 0.49 from the lens's centre, within that ring.
    const float lens = std::abs(shape::Circle(p, {-0.15f, 0.15f}, 0.45f)) - 0.11f;
    const float handle = shape::Segment(p, {0.2f, -0.2f}, {0.68f, -0.68f}, 0.14f);
    return Union(lens, handle);
}

// A turning ring of dots that fade toward its tail.
Artwork Spinner() {
    return {kIconArea, kIconPixelsPerUnit, [](Raster& r) {
                for (int i = 0; i < 10; ++i) {
                    const Vec2 at = Vec2{0.0f, 0.7f}.Rotated(36.0f * static_cast<float>(i));
                    // From 1 for the first dot down to 1 - 0.765 = 0.235 for the last, so the tail
                    // stays visible.
                    const float alpha = 1.0f - 0.085f * static_cast<float>(i);
                    r.Fill([at](Vec2 p) { return shape::Circle(p, at, 0.16f); }, WithAlpha(kWhite, alpha), kIconArea);
                }
            }};
}

}  // namespace

std::vector<FixedPicture> MenuPictures() {
    return {
        {kIconSettings, Icon(Gear)},
        {kIconSoundOn, Icon([](Vec2 p) {
             // The outer wave reaches 0.05 + 0.72 + 0.08 = 0.85, still inside the icon.
             return Union(Speaker(p), Union(Arc(p, {0.05f, 0.0f}, 0.42f, -50.0f, 50.0f, 0.08f),
                                            Arc(p, {0.05f, 0.0f}, 0.72f, -50.0f, 50.0f, 0.08f)));
         })},
        {kIconSoundOff, Icon([](Vec2 p) {
             // Subtracting the offset from the point moves the cross right; it starts at x = 0.18,
             // clear of the speaker's front at 0.09.
             return Union(Speaker(p), Cross(p - Vec2{0.5f, 0.0f}, 0.24f, 0.08f));
         })},
        {kIconLeaderboard, Icon(Podium)},
        {kIconAchievements, Icon(Trophy)},
        {kIconStar, Icon(Star)},
        {kIconLeft, Icon([](Vec2 p) { return Chevron(p, -1.0f); })},
        {kIconRight, Icon([](Vec2 p) { return Chevron(p, 1.0f); })},
        {kIconClose, Icon([](Vec2 p) { return Cross(p, 0.5f, 0.13f); })},
        {kIconLock, Icon(Lock)},
        {kIconRefresh, Icon(Refresh)},
        {kIconZoom, Icon(Magnifier)},
        {kIconSpinner, Spinner()},
    };
}

}  // namespace rb::art
