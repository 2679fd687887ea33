/*
 * Works out where a screen rectangle lies from its anchors, pivot and size. CanvasRect climbs to
 * the nearest ancestor with a rectangle, resolves that one first by recursion, then lays itself
 * out inside the result. Nothing is cached, so every call walks the chain again.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/core/game_object.hpp"

namespace rb {

Rect RectTransform::LayOut(Rect parent) const {
    const Vec2 lo{parent.x + data.anchorMin.x * parent.width, parent.y + data.anchorMin.y * parent.height};
    const Vec2 hi{parent.x + data.anchorMax.x * parent.width, parent.y + data.anchorMax.y * parent.height};
    const Vec2 size{hi.x - lo.x + data.sizeDelta.x, hi.y - lo.y + data.sizeDelta.y};
    const Vec2 pivotAt{Lerp(lo.x, hi.x, data.pivot.x) + data.anchoredPosition.x,
                       Lerp(lo.y, hi.y, data.pivot.y) + data.anchoredPosition.y};
    // In a parent 200 wide at x = 0, with both anchors and the pivot at 0.5, sizeDelta 100 and no
    // offset, the pivot lands at 100 and the left edge at 50.
    return {pivotAt.x - size.x * data.pivot.x, pivotAt.y - size.y * data.pivot.y, size.x, size.y};
}

namespace {

// An object's first rectangle and whether it holds a canvas, in one pass over its components.
struct Frame {
    const RectTransform* rect = nullptr;
    bool canvas = false;
};

Frame FrameOf(const GameObject& object) {
    Frame found;
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) continue;
        if (const auto* rect = ComponentCast<RectTransform>(component.get())) {
            if (found.rect == nullptr) found.rect = rect;
        } else if (ComponentCast<Canvas>(component.get()) != nullptr) {
            found.canvas = true;
        }
    }
    return found;
}

// `canvas`: whether the rectangle's own object holds a canvas, whose rectangle is the whole screen.
Rect CanvasRectOf(const RectTransform& rect, bool canvas) {
    if (canvas) return Canvas::ScreenRect();
    for (const GameObject* above = rect.Object().Parent(); above != nullptr; above = above->Parent()) {
        const Frame frame = FrameOf(*above);
        if (frame.rect != nullptr) return rect.LayOut(CanvasRectOf(*frame.rect, frame.canvas));
        // A canvas without a rectangle still ends the climb, so rectangles above it have no effect
        // and the whole screen becomes the parent.
        if (frame.canvas) break;
    }
    return rect.LayOut(Canvas::ScreenRect());
}

}  // namespace

Rect RectTransform::CanvasRect() const { return CanvasRectOf(*this, Object().GetComponent<Canvas>() != nullptr); }

}  // namespace rb
