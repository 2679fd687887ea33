#include "platform/ui/text_overlay.hpp"

namespace rb {

void TextOverlay::Draw(std::string text, Vec2 position, float fontSize, Color color, TextAlignment alignment) {
    Engine::Current().System<TextOverlayState>().entries.push_back({std::move(text), position, fontSize, color, alignment});
}

}  // namespace rb
