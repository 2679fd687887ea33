#include "platform/ui/text_label.hpp"

namespace rb {

Color TextLabel::CornerColor(bool top, bool left) const {
    const Color& c = data.color;
    if (!data.gradient.enabled) return c;
    const ColorGradient& g = data.gradient;
    const Color& corner = top ? (left ? g.topLeft : g.topRight) : (left ? g.bottomLeft : g.bottomRight);
    return {c.r * corner.r, c.g * corner.g, c.b * corner.b, c.a * corner.a};
}

}  // namespace rb
