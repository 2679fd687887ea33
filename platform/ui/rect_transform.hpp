#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/canvas.hpp"

namespace rb {

// A screen rectangle laid out in its parent's rectangle (or in the whole canvas). The anchors are
// points of the parent rectangle, 0..1 across its width and height; where min and max anchors
// differ the rectangle stretches with the parent. `anchoredPosition` places the pivot, a point of
// this rectangle (0..1), relative to the anchors' reference point; `sizeDelta` is the size beyond
// the distance between the anchors. Sibling order (the object's) is the drawing order.
class RectTransform : public Behaviour<RectTransform> {
public:
    struct Data {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 anchoredPosition;           // canvas units
        Vec2 sizeDelta{100.0f, 100.0f};  // canvas units
    } data;

    Vec2 AnchorMin() const { return data.anchorMin; }
    void SetAnchorMin(Vec2 anchor) { data.anchorMin = anchor; }
    Vec2 AnchorMax() const { return data.anchorMax; }
    void SetAnchorMax(Vec2 anchor) { data.anchorMax = anchor; }
    Vec2 Pivot() const { return data.pivot; }
    void SetPivot(Vec2 pivot) { data.pivot = pivot; }
    Vec2 AnchoredPosition() const { return data.anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { data.anchoredPosition = position; }
    Vec2 SizeDelta() const { return data.sizeDelta; }
    void SetSizeDelta(Vec2 size) { data.sizeDelta = size; }

    // This rectangle within `parent`.
    Rect LayOut(Rect parent) const;
    // This rectangle on the running screen, in canvas units, through all parent rectangles.
    Rect CanvasRect() const;
};

}  // namespace rb
