#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rb {

// Writes `width` x `height` pixels (0xRRGGBBAA, rows from the top) to `path` as a PNG file; false
// with `error` naming the file on failure. Needs no window.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              std::string& error);

}  // namespace rb
