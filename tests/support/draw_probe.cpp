/*
 * Works out which colour a draw list leaves at a pixel by testing shapes, with no image rendered.
 * ShownAt goes through the commands from last to first and asks ShownBy about each, so the first
 * hit is the topmost one. ScreenPixel turns a canvas point into the pixel coordinates that ShownAt
 * takes.
 */
#include "tests/support/draw_probe.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"

namespace rb::test {

namespace {

// The sign tells on which side of the line from a to b the point lies; 0 means on it.
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Accepts both windings by asking only that the three signs agree. Points on an edge count as
// inside.
bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    const float ab = Cross(a, b, p);
    const float bc = Cross(b, c, p);
    const float ca = Cross(c, a, p);
    return (ab >= 0.0f && bc >= 0.0f && ca >= 0.0f) || (ab <= 0.0f && bc <= 0.0f && ca <= 0.0f);
}

bool InBox(const Rect& box, Vec2 p) {
    return p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height;
}

// Inside the box and, near a corner, inside the corner's quarter disc.
bool InPanel(const DrawPanel& panel, Vec2 p) {
    if (!InBox(panel.box, p)) return false;
    // For a 100 by 40 box at the origin with radius 10, the inner box spans 10 to 90 by 10 to 30.
    // Point (2, 2) is about 11.3 from (10, 10), so outside; (2, 20) is 8 from (10, 20), so inside.
    // The radius must not exceed half the shorter side, as std::clamp needs ordered bounds.
    const Rect inner{panel.box.x + panel.radius, panel.box.y + panel.radius, panel.box.width - 2.0f * panel.radius,
                     panel.box.height - 2.0f * panel.radius};
    const Vec2 nearest{std::clamp(p.x, inner.x, inner.x + inner.width),
                       std::clamp(p.y, inner.y, inner.y + inner.height)};
    return (p - nearest).Length() <= panel.radius;
}

// Within one command the later triangles are drawn over the earlier ones.
std::optional<Color> ShownBy(const DrawCommand& command, Vec2 p) {
    if (command.text) {
        if (InBox(command.text->box, p)) return command.text->corners[0];
        return std::nullopt;
    }
    if (command.panel) {
        if (InPanel(*command.panel, p)) return command.panel->color;
        return std::nullopt;
    }
    // Leftover indices are dropped: 8 indices give 6, then triangles 3 to 5 and 0 to 2 are tried.
    for (std::size_t end = command.indices.size() - command.indices.size() % 3; end >= 3; end -= 3) {
        const auto corner = [&](std::size_t k) {
            return command.vertices[static_cast<std::size_t>(command.indices[end - 3 + k])];
        };
        if (InTriangle(corner(0).position, corner(1).position, corner(2).position, p)) return corner(0).color;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Color> ShownAt(const DrawList& list, Vec2 pixel) {
    for (std::size_t i = list.commands.size(); i-- > 0;) {
        if (const std::optional<Color> shown = ShownBy(list.commands[i], pixel)) return shown;
    }
    return std::nullopt;
}

Vec2 ScreenPixel(Vec2 canvasPoint) {
    const float scale = CanvasScaling::ScaleFactor(Screen::Width(), Screen::Height());
    // Canvas y grows upwards and screen y downwards: at height 1080 and scale 2, y 100 becomes
    // 880.
    return {canvasPoint.x * scale, static_cast<float>(Screen::Height()) - canvasPoint.y * scale};
}

}  // namespace rb::test
