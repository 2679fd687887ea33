#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace rb {

// A rectangle in canvas units (origin bottom left, y up).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

// The interface is laid out in canvas units on a 1920 x 1080 reference screen. A screen of another
// size scales it so that the whole reference fits in both directions: a wider screen shows more
// canvas at the sides, a taller one (a phone held upright) more above and below.
struct CanvasScaling {
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    // Screen pixels per canvas unit.
    static float ScaleFactor(int pixelWidth, int pixelHeight);
    // The whole screen in canvas units.
    static Vec2 Size(int pixelWidth, int pixelHeight);
    // A pixel position (origin top left, as windows report it) in canvas units (origin bottom left).
    static Vec2 FromPixels(Vec2 pixel, int pixelWidth, int pixelHeight);
};

// Makes its object the root of an interface drawn over the world: its screen rectangles are laid
// out in the canvas and drawn in tree order, canvases in the order of `sortingOrder`.
class Canvas : public Behaviour<Canvas> {
public:
    struct Data {
        int sortingOrder = 0;
        // An arrow key with no focus shown focuses this canvas's first control (menus; not where
        // the arrow keys steer the rocket).
        bool arrowKeysStartFocus = false;
    } data;

    // The canvas of the running screen, in canvas units.
    static Rect ScreenRect();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace rb
