#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/resources.hpp"

namespace rb {

// Fills its object's screen rectangle with a picture tinted by `color`, or with the plain colour
// when it has no picture; a plain fill can round its corners.
class Image : public Behaviour<Image> {
public:
    struct Data {
        Color color;
        const Picture* picture = nullptr;  // owned by the resources
        float cornerRadius = 0.0f;         // canvas units, plain fills only
        // A pointer landing on the image stops here: it presses the control the image belongs to,
        // or nothing, but never what lies below.
        bool raycastTarget = true;
    } data;

    Color GetColor() const { return data.color; }
    void SetColor(Color color) { data.color = color; }
    const Picture* GetPicture() const { return data.picture; }
    void SetPicture(const Picture* picture) { data.picture = picture; }
};

}  // namespace rb
