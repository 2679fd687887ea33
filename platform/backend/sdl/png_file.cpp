#include "platform/backend/sdl/png_file.hpp"

#include <png.h>

namespace rb {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              std::string& error) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "cannot write " + path + ": the picture has no pixels";
        return false;
    }
    // libpng's simple writer takes each pixel's bytes in order: red, green, blue, alpha.
    std::vector<std::uint8_t> bytes(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (std::size_t k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<std::uint8_t>(pixels[i] >> (24 - 8 * k));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // On failure libpng removes what it wrote of the file.
    if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0) return true;
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
}

}  // namespace rb
