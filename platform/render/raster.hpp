#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/resources.hpp"

namespace rb {

// A region of a raster in its own units.
struct Area {
    Vec2 min;
    Vec2 max;
};

// Paints pictures by code: shapes given as signed distances (in world units, negative inside) are
// filled with one-pixel soft edges and laid over what is there. Coordinates are those of the
// object that will show the picture (y up), so art lines up with the object's colliders; the
// object's origin becomes the picture's pivot.
class Raster {
public:
    // A picture covering `area` of its object's frame.
    Raster(Area area, float pixelsPerUnit);
    // The size, scale and pivot of the picture a raster over `area` makes, without its pixels.
    static Picture Frame(Area area, float pixelsPerUnit);
    // The finished pixels of `paint` laid on a raster over `area`, painted a band of rows at a
    // time: a picture the size of the screen never holds more than a band of float colours.
    static std::vector<std::uint32_t> Paint(Area area, float pixelsPerUnit, const std::function<void(Raster&)>& paint);
    static constexpr int kBandRows = 64;

    int PixelWidth() const { return width; }
    int PixelHeight() const { return height; }
    float PixelsPerUnit() const { return ppu; }
    Area Whole() const {
        return {origin, {origin.x + static_cast<float>(width) / ppu, origin.y + static_cast<float>(height) / ppu}};
    }

    // Lays `shade(p)` over every point inside `distance`, within `area`.
    template <class Distance, class Shade>
    void Fill(const Distance& distance, const Shade& shade, Area area) {
        const int x0 = std::max(0, static_cast<int>(std::floor((area.min.x - origin.x) * ppu)) - 1);
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil((area.max.x - origin.x) * ppu)) + 1);
        const int y0 = std::max(firstRow, static_cast<int>(std::floor((top - area.max.y) * ppu)) - 1);
        const int y1 = std::min(firstRow + rows - 1, static_cast<int>(std::ceil((top - area.min.y) * ppu)) + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p = PointOf(x, y);
                const float coverage = Clamp01(0.5f - distance(p) * ppu);
                if (coverage > 0.0f) Blend(x, y, shade(p), coverage);
            }
        }
    }
    template <class Distance>
    void Fill(const Distance& distance, Color color, Area area) {
        Fill(
            distance, [color](Vec2) { return color; }, area);
    }

    // The finished pixels (0xRRGGBBAA). Fully transparent pixels take the colour of their
    // neighbours, so filtering at the edges of shapes does not darken them. Spends the raster.
    std::vector<std::uint32_t> Finish() &&;
    // How many pixels out from a transparent pixel Finish looks for the colour it takes.
    static constexpr int kReach = 3;

    // The centre of pixel (x, y), counted from the top left.
    Vec2 PointOf(int x, int y) const {
        return {origin.x + (static_cast<float>(x) + 0.5f) / ppu, top - (static_cast<float>(y) + 0.5f) / ppu};
    }

private:
    // Only rows [firstRow, firstRow + rows) of the picture, held and painted.
    Raster(Area area, float pixelsPerUnit, int firstRow, int rows);
    void Blend(int x, int y, Color color, float coverage);

    int width;
    int height;
    float ppu;
    Vec2 origin;  // bottom-left corner
    float top;
    int firstRow;
    int rows;
    std::vector<Color> pixels;  // premultiplied by alpha, row by row from firstRow
};

// Signed distances of basic shapes, in the units of their arguments.
namespace shape {

inline float Circle(Vec2 p, Vec2 centre, float radius) { return (p - centre).Length() - radius; }

// A rectangle of half-size `half` around `centre` with corners rounded by `radius`.
inline float Box(Vec2 p, Vec2 centre, Vec2 half, float radius = 0.0f) {
    const Vec2 q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A line from `a` to `b` with round ends, `radius` thick on each side.
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
    const Vec2 ab = b - a;
    const float t = Clamp01(Vec2::Dot(p - a, ab) / std::max(1e-9f, Vec2::Dot(ab, ab)));
    return (p - (a + ab * t)).Length() - radius;
}

// Any simple polygon, either winding.
float Polygon(Vec2 p, std::span<const Vec2> points);

inline float Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    // Scaled circle: exact on the axes and close enough elsewhere for soft edges.
    const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    return (q.Length() - 1.0f) * std::min(radii.x, radii.y);
}

}  // namespace shape

// Smooth value noise in 0..1 that repeats every `period` units along x (so backdrops tile).
float TileNoise(float x, float y, int period, unsigned seed);

}  // namespace rb
