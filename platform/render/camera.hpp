#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace rb {

// An orthographic camera looking along +z from its object's position (the object's rotation is
// not used). It sees `orthographicSize` world units above and below its centre and as far to
// each side as the screen's aspect allows; what no picture covers shows its background colour.
class Camera : public Behaviour<Camera> {
public:
    // The tag of the object whose camera draws the world.
    static constexpr const char* kMainTag = "MainCamera";

    struct Data {
        float orthographicSize = 12.0f;  // half the visible height, world units
        Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    } data;

    // The camera on the first active object tagged "MainCamera" in the live scenes, or nullptr.
    static Camera* Main();

    float OrthographicSize() const { return data.orthographicSize; }
    void SetOrthographicSize(float size) { data.orthographicSize = size; }
    Color BackgroundColor() const { return data.backgroundColor; }
    void SetBackgroundColor(Color color) { data.backgroundColor = color; }

    // The screen's size in pixels; the camera fills the whole screen.
    int PixelWidth() const;
    int PixelHeight() const;
    // Visible width divided by visible height.
    float Aspect() const;
    float HalfWidth() const { return data.orthographicSize * Aspect(); }
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    // 0..1 across the visible width (left to right) and height (bottom to top); points outside
    // the view map outside 0..1.
    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;
    // Pixels from the screen's bottom-left corner.
    Vec2 WorldToScreen(Vec2 world) const;
};

}  // namespace rb
