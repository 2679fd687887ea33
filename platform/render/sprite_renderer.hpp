#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/resources.hpp"

namespace rb {

// A picture renderer: draws a picture centred on its object, turned and scaled with it and tinted
// by `color`. Its size in the world is the picture's pixels divided by its pixels per unit, times
// the object's scale.
class SpriteRenderer : public Behaviour<SpriteRenderer> {
public:
    struct Data {
        const Picture* picture = nullptr;  // owned by the resources
        Color color;
        int sortingOrder = 0;  // higher draws later; equal orders draw nearer z later
        bool flipX = false;
    } data;

    const Picture* GetPicture() const { return data.picture; }
    void SetPicture(const Picture* picture) { data.picture = picture; }
    Color GetColor() const { return data.color; }
    void SetColor(Color color) { data.color = color; }
    int SortingOrder() const { return data.sortingOrder; }
    void SetSortingOrder(int order) { data.sortingOrder = order; }

    // Width and height in world units of the drawn picture before its turn; zero without one.
    Vec2 BoundsSize() const;
};

}  // namespace rb
