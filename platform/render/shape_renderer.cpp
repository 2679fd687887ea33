/*
 * Turns an object's live colliders into world-space outlines. Boxes, polygons and chains are
 * gathered in the object's local space and share one transform after the switch, while circles are
 * finished in world space and skip it. Only then is an open chain closed into ground, so its depth
 * is measured in world units.
 */
#include "platform/render/shape_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"

namespace rb {

std::vector<ShapeRenderer::Outline> ShapeRenderer::WorldOutlines(int segments) const {
    const GameObject& object = Object();
    std::vector<Outline> outlines;
    for (const Collider2D* collider : object.GetComponents<Collider2D>()) {
        if (!collider->IsLive()) continue;
        const Collider2D::Data& c = collider->data;
        Outline outline;
        switch (c.shape) {
            case ShapeType::Box: {
                // The angle turns the box about its own centre before the offset moves it: a 2 x 1
                // box has corners at (-1, -0.5) to (1, 0.5) before the turn.
                const Vec2 h = c.size * 0.5f;
                for (const Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
                    outline.points.push_back(c.offset + corner.Rotated(c.angle));
                }
                break;
            }
            case ShapeType::Circle: {
                // As the physics makes it: round, scaled by the larger of the object's scales.
                const Vec2 scale = object.LossyScale();
                const float radius = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
                const Vec2 centre = object.TransformPoint(c.offset);
                for (int i = 0; i < segments; ++i) {
                    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
                    outline.points.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
                }
                outlines.push_back(std::move(outline));
                // Goes on to the next collider instead of leaving the switch, because these points
                // are already in world space and must not be transformed again.
                continue;
            }
            case ShapeType::Polygon: outline.points = c.points; break;
            case ShapeType::Chain:
                outline.points = c.points;
                // Two points enclose no area, so such a chain stays an open line even with `loop`
                // set.
                outline.closed = c.loop && c.points.size() >= 3;
                outline.convex = false;
                break;
        }
        for (Vec2& p : outline.points) p = object.TransformPoint(p);
        if (!outline.closed && data.groundDepth > 0.0f && outline.points.size() >= 2) {
            // The ground below the line: down to its depth under the lowest point, at both ends.
            float lowest = outline.points.front().y;
            for (const Vec2 p : outline.points) lowest = std::min(lowest, p.y);
            // Line points at heights 2, 5 and 3 with a depth of 4 give a flat bottom at -2.
            const float bottom = lowest - data.groundDepth;
            // Counted before the two bottom corners are added, so that it covers the line alone.
            outline.surface = outline.points.size();
            // Below the line's end first, then below its start, so the contour runs on without
            // crossing itself at the ends.
            outline.points.push_back({outline.points.back().x, bottom});
            outline.points.push_back({outline.points.front().x, bottom});
            outline.closed = true;
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

}  // namespace rb
