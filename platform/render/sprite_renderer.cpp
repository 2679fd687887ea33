/*
 * Computes a sprite's world size, positive even when mirrored: 200 pixels at 100 per unit under a
 * scale of -1.5 give 3 units.
 */
#include "platform/render/sprite_renderer.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"

namespace rb {

Vec2 SpriteRenderer::BoundsSize() const {
    if (data.picture == nullptr) return {};
    const Vec2 scale = Object().LossyScale();
    const float ppu = data.picture->pixelsPerUnit;
    return {std::abs(static_cast<float>(data.picture->width) / ppu * scale.x),
            std::abs(static_cast<float>(data.picture->height) / ppu * scale.y)};
}

}  // namespace rb
