#pragma once

#include <optional>

#include "platform/core/math.hpp"
#include "platform/render/draw_list.hpp"

namespace rb::test {

// The colour of the last thing `list` draws over `pixel` (screen pixels, origin top left): a mesh
// triangle's by its first corner (a picture's tint for a textured one), a panel's, a text's by its
// top left corner within its box. Nothing where nothing is drawn.
std::optional<Color> ShownAt(const DrawList& list, Vec2 pixel);

// A point of the running screen's canvas (canvas units, origin bottom left) in screen pixels.
Vec2 ScreenPixel(Vec2 canvasPoint);

}  // namespace rb::test
