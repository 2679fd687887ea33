// Paints the game's fixed pictures at build time, one file each, into the data folder's art/: the
// game reads them instead of painting them while it starts and flies (content/art/baked_art.hpp).
//
//   retroburn_bake_art OUT
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/art/art.hpp"
#include "content/art/baked_art.hpp"
#include "platform/render/raster.hpp"
#include "platform/storage/atomic_file.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: retroburn_bake_art OUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const auto bake = [&out](const char* path, int width, int height, const std::vector<std::uint32_t>& pixels) {
        const std::filesystem::path file = rb::art::BakedPictureFile(out, path);
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        const std::string error = rb::WriteFileAtomically(file, rb::art::EncodeBakedPicture(width, height, pixels));
        if (!error.empty()) std::fprintf(stderr, "retroburn_bake_art: %s: %s\n", file.string().c_str(), error.c_str());
        return error.empty();
    };
    for (const rb::art::FixedPicture& fixed : rb::art::FixedPictures()) {
        const rb::art::Artwork& artwork = fixed.artwork;
        const rb::Picture frame = rb::Raster::Frame(artwork.area, artwork.pixelsPerUnit);
        if (!bake(fixed.path, frame.width, frame.height,
                  rb::Raster::Paint(artwork.area, artwork.pixelsPerUnit, artwork.paint)))
            return 1;
    }
    constexpr int side = rb::art::kWindowIconPixels;
    return bake(rb::art::kWindowIcon, side, side, rb::art::AppIconPixels(side)) ? 0 : 1;
}
