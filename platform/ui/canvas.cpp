/*
 * Converts between screen pixels and canvas units, and signs each canvas in and out of
 * InterfaceEvents. Size and FromPixels divide by the scale, so both pixel sizes must be above
 * zero.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/interface_events.hpp"

namespace rb {

float CanvasScaling::ScaleFactor(int pixelWidth, int pixelHeight) {
    // The smaller ratio makes the whole reference fit: 1080 x 1920 pixels give min(0.5625, 1.78) =
    // 0.5625, hence a canvas of 1920 x 3413.
    return std::min(static_cast<float>(pixelWidth) / kReferenceWidth,
                    static_cast<float>(pixelHeight) / kReferenceHeight);
}

Vec2 CanvasScaling::Size(int pixelWidth, int pixelHeight) {
    const float scale = ScaleFactor(pixelWidth, pixelHeight);
    return {static_cast<float>(pixelWidth) / scale, static_cast<float>(pixelHeight) / scale};
}

Vec2 CanvasScaling::FromPixels(Vec2 pixel, int pixelWidth, int pixelHeight) {
    const float scale = ScaleFactor(pixelWidth, pixelHeight);
    // Flips y before scaling: at 1920 x 1080 the top left pixel (0, 0) becomes (0, 1080).
    return {pixel.x / scale, (static_cast<float>(pixelHeight) - pixel.y) / scale};
}

// The interface's events ask whether some canvas lets the arrow keys start the focus.
void Canvas::OnCreate() { Engine::Current().System<InterfaceEvents>().Add(*this); }

// InterfaceEvents reaches its canvases through pointers, so this one must be taken out before it
// is gone.
void Canvas::OnDestroy() { Engine::Current().System<InterfaceEvents>().Remove(*this); }

Rect Canvas::ScreenRect() {
    const Vec2 size = CanvasScaling::Size(Screen::Width(), Screen::Height());
    return {0.0f, 0.0f, size.x, size.y};
}

}  // namespace rb
