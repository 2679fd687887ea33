/*
 * Works out a label's corner colours and builds labels with their common fields set.
 */
#include "platform/ui/text_label.hpp"

#include "platform/core/game_object.hpp"

namespace rb {

Color TextLabel::CornerColor(bool top, bool left) const {
    const Color& c = data.color;
    // Without a gradient all four corners are the plain label colour.
    if (!data.gradient.enabled) return c;
    const ColorGradient& g = data.gradient;
    const Color& corner = top ? (left ? g.topLeft : g.topRight) : (left ? g.bottomLeft : g.bottomRight);
    // Alpha is multiplied too: a label at 0.5 with a corner at 0.5 gives 0.25.
    return {c.r * corner.r, c.g * corner.g, c.b * corner.b, c.a * corner.a};
}

TextLabel& AddTextLabel(GameObject& object, std::string text, float fontSize, TextAlignment alignment, bool bold,
                        Color color) {
    TextLabel& label = object.AddComponent<TextLabel>();
    label.data.text = std::move(text);
    label.data.fontSize = fontSize;
    label.data.alignment = alignment;
    label.data.bold = bold;
    label.data.color = color;
    return label;
}

}  // namespace rb
