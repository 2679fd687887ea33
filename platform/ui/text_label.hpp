#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace rb {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Colours of a label's four corners, multiplied with its colour when `enabled`.
struct ColorGradient {
    bool enabled = false;
    Color topLeft;
    Color topRight;
    Color bottomLeft;
    Color bottomRight;
};

// A line (or lines, split at '\n') of text. Under a canvas it is aligned inside its object's screen
// rectangle and `fontSize` is in canvas units; elsewhere it stands in the world, aligned around
// its object's position, with `fontSize` in world units.
class TextLabel : public Behaviour<TextLabel> {
public:
    struct Data {
        std::string text;
        Color color;
        float fontSize = 36.0f;  // line height
        TextAlignment alignment = TextAlignment::Center;
        bool bold = false;
        ColorGradient gradient;
        float outline = 0.0f;  // width of a dark edge around the glyphs, as a share of fontSize
        Color outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
        int sortingOrder = 0;      // among the world's renderers, for a label in the world
        bool shrinkToFit = false;  // under a canvas: a text too wide for its rectangle is made smaller
        Vec2 offset;               // in the world: where the text stands from its object's position, world units
    } data;

    const std::string& Text() const { return data.text; }
    void SetText(std::string text) { data.text = std::move(text); }
    Color GetColor() const { return data.color; }
    void SetColor(Color color) { data.color = color; }
    float FontSize() const { return data.fontSize; }
    void SetFontSize(float size) { data.fontSize = size; }
    TextAlignment Alignment() const { return data.alignment; }
    void SetAlignment(TextAlignment alignment) { data.alignment = alignment; }
    const ColorGradient& Gradient() const { return data.gradient; }
    void SetGradient(ColorGradient gradient) { data.gradient = gradient; }
    // The colour of each corner as drawn: the gradient's corner times the label's colour.
    Color CornerColor(bool top, bool left) const;
};

// Adds a label to `object` with the fields nearly every label sets; the others keep their defaults.
TextLabel& AddTextLabel(GameObject& object, std::string text, float fontSize,
                        TextAlignment alignment = TextAlignment::Center, bool bold = false, Color color = {});

}  // namespace rb
