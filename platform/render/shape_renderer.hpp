#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace rb {

// Draws the colliders of its object as they are: filled, with an outline along the inside of each
// edge, so level geometry needs no picture of its own. An open chain is a line, or the surface of
// the ground when `groundDepth` is set: filled from the line down to that depth.
class ShapeRenderer : public Behaviour<ShapeRenderer> {
public:
    struct Data {
        Color fill{0.5f, 0.5f, 0.5f, 1.0f};
        Color outline{0.2f, 0.2f, 0.2f, 1.0f};
        float outlineWidth = 0.08f;  // world units
        int sortingOrder = 0;
        float groundDepth = 0.0f;  // world units below an open chain's lowest point; 0: a line
    } data;

    // One outline of a collider in world units, closed unless it is an open chain.
    struct Outline {
        std::vector<Vec2> points;
        bool closed = true;       // false: an open line
        bool convex = true;       // false: fill by cutting into triangles
        std::size_t surface = 0;  // of a ground: its first `surface` points are the line, outlined alone
    };
    // The outlines of the object's live colliders, in world coordinates; a circle gets `segments` corners.
    std::vector<Outline> WorldOutlines(int segments) const;
};

}  // namespace rb
