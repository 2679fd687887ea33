#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/resources.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

class Engine;

// A corner of a triangle, in screen pixels with the origin at the top left (as windows count).
struct DrawVertex {
    Vec2 position;
    Color color;
    Vec2 uv;  // 0..1 across the picture; unused by plain meshes
};

// A text to lay out and rasterise, in screen pixels with the origin at the top left.
struct DrawText {
    std::string text;
    Rect box;                 // x, y: the top-left corner; a zero-sized box aligns the text around a point
    float pixelSize = 16.0f;  // line height
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    std::array<Color, 4> corners;  // top left, top right, bottom left, bottom right
    float outlinePixels = 0.0f;
    Color outlineColor;
    bool shrinkToFit = false;  // a text wider than a sized box is drawn smaller until it fits
};

// One thing to draw: a triangle mesh, plain or textured with a picture, or a text.
struct DrawCommand {
    const Picture* picture = nullptr;  // an opaque one is drawn without blending
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // three per triangle
    std::optional<DrawText> text;
    // Many small quads (particles): sent as one mesh, not picked apart into rectangles.
    bool oneMesh = false;
};

// Everything one frame shows, in drawing order: the world through the main camera, then every
// canvas, then the text overlay. Backends only rasterise it.
struct DrawList {
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    // False when opaque pictures drawn first cover the whole screen: nothing needs clearing.
    bool clear = true;
    int width = 0;  // pixels
    int height = 0;
    std::vector<DrawCommand> commands;
};

// Builds meshes in screen pixels. Filled shapes get a one-pixel soft edge, so they look smooth
// without multisampling.
class MeshBuilder {
public:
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

// Collects this frame's draw list from the live scenes of `engine` for a screen of the current size.
void CollectDrawList(Engine& engine, DrawList& out);

}  // namespace rb
