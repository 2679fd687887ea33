#pragma once

#include <array>
#include <optional>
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

// An upright rectangle in one colour with rounded corners, in screen pixels: an interface panel
// or button. Backends draw it as rectangles and quarters of a disc, so that its pieces meet
// without a seam even when it is translucent.
struct DrawPanel {
    Rect box;             // x, y: the top-left corner
    float radius = 0.0f;  // of the corners, at most half the shorter side
    Color color;
};

// One thing to draw: a triangle mesh, plain or textured with a picture, a text or a panel.
struct DrawCommand {
    const Picture* picture = nullptr;  // an opaque one is drawn without blending
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // three per triangle
    std::optional<DrawText> text;
    std::optional<DrawPanel> panel;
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

// Collects this frame's draw list from the live scenes of `engine` for a screen of the current size.
void CollectDrawList(Engine& engine, DrawList& out);

}  // namespace rb
