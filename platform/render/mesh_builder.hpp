#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/draw_list.hpp"

namespace rb {

// Builds meshes in screen pixels. Filled shapes get a one-pixel soft edge, so they look smooth
// without multisampling.
class MeshBuilder {
public:
    // Width of the soft edge that stands in for antialiasing, pixels.
    static constexpr float kFeather = 1.0f;

    explicit MeshBuilder(DrawCommand& target) : out(target) {}

    // A convex polygon, corners in either winding.
    void FillConvex(std::span<const Vec2> points, Color color);
    // Any simple polygon, cut into triangles by clipping ears; without a soft edge (give it a stroke).
    void FillPolygon(std::span<const Vec2> points, Color color);
    // A band `width` pixels wide along the inside of a convex polygon's edge.
    void OutlineConvex(std::span<const Vec2> points, float width, Color color);
    // A line `width` pixels wide through `points`, joined at the corners.
    void Stroke(std::span<const Vec2> points, bool closed, float width, Color color);
    // A picture on four corners (top left, top right, bottom right, bottom left) with its uvs.
    void Quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color color);

private:
    int Add(Vec2 position, Color color, Vec2 uv = {});
    void Band(std::span<const Vec2> a, std::span<const Vec2> b, Color ca, Color cb, bool closed);
    DrawCommand& out;
};

// A closed convex outline of a circle, `segments` corners, counter-clockwise.
std::vector<Vec2> CirclePoints(Vec2 centre, float radius, int segments);
// A rectangle with rounded corners as a convex outline (canvas or pixel units alike).
std::vector<Vec2> RoundedRectPoints(Rect rect, float radius, int segmentsPerCorner);

}  // namespace rb
