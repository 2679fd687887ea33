#include "platform/backend/sdl/png_file.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace rb {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              std::string& error) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "cannot write " + path + ": the picture has no pixels";
        return false;
    }
    // SDL only reads the pixels here.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (surface == nullptr) {
        error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace rb
