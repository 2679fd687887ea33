/*
 * Collects overlay texts in one engine system shared by its callers.
 */
#include "platform/ui/text_overlay.hpp"

namespace rb {

void TextOverlay::Draw(std::string text, Vec2 position, float fontSize, Color color, TextAlignment alignment) {
    auto& state = Engine::Current().System<TextOverlayState>();
    // Only a frame's first text clears the list; later ones append in call order.
    if (state.frame != Time::FrameCount()) {
        state.entries.clear();
        state.frame = Time::FrameCount();
    }
    state.entries.push_back({std::move(text), position, fontSize, color, alignment});
}

}  // namespace rb
