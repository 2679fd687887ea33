#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// Text drawn over everything for one frame only, without any scene object (the frame-rate display).
class TextOverlay {
public:
    struct Entry {
        std::string text;
        Vec2 position;           // canvas units, the point the alignment refers to
        float fontSize = 32.0f;  // canvas units
        Color color;
        TextAlignment alignment = TextAlignment::TopLeft;
    };

    // Adds a text to this frame's picture.
    static void Draw(std::string text, Vec2 position, float fontSize, Color color,
                     TextAlignment alignment = TextAlignment::TopLeft);
};

// This frame's overlay texts; the drawing takes them. Texts of a frame nothing drew (a headless
// run) are dropped by the next frame's first text, so they never pile up.
struct TextOverlayState : EngineSystem {
    std::vector<TextOverlay::Entry> entries;
    std::uint64_t frame = 0;  // the frame the entries belong to
};

}  // namespace rb
