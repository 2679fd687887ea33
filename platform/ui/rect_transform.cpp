#include "platform/ui/rect_transform.hpp"

#include "platform/core/game_object.hpp"

namespace rb {

Rect RectTransform::LayOut(Rect parent) const {
    const Vec2 lo{parent.x + data.anchorMin.x * parent.width, parent.y + data.anchorMin.y * parent.height};
    const Vec2 hi{parent.x + data.anchorMax.x * parent.width, parent.y + data.anchorMax.y * parent.height};
    const Vec2 size{hi.x - lo.x + data.sizeDelta.x, hi.y - lo.y + data.sizeDelta.y};
    const Vec2 pivotAt{Lerp(lo.x, hi.x, data.pivot.x) + data.anchoredPosition.x,
                       Lerp(lo.y, hi.y, data.pivot.y) + data.anchoredPosition.y};
    return {pivotAt.x - size.x * data.pivot.x, pivotAt.y - size.y * data.pivot.y, size.x, size.y};
}

Rect RectTransform::CanvasRect() const {
    // A canvas's own rectangle is the whole screen.
    if (Object().GetComponent<Canvas>() != nullptr) return Canvas::ScreenRect();
    for (const GameObject* above = Object().Parent(); above != nullptr; above = above->Parent()) {
        if (const auto* rect = above->GetComponent<RectTransform>()) return LayOut(rect->CanvasRect());
        if (above->GetComponent<Canvas>() != nullptr) break;
    }
    return LayOut(Canvas::ScreenRect());
}

}  // namespace rb
