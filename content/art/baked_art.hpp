#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rb::art {

// The fixed pictures are painted at build time into the data folder's art/ (tools/bake_art), one
// file each: the game reads them instead of painting them, and paints a picture itself only when
// its file is missing or damaged. A file is "RBPIXELS", then the width, the height and the FNV-1a
// checksum of the pixels (each four bytes, little-endian), then the pixels, 0xRRGGBBAA each,
// little-endian, row by row from the top.

// The file of the picture at resource path `path` ("Backgrounds/Moon") below `dir`.
std::filesystem::path BakedPictureFile(const std::filesystem::path& dir, const std::string& path);

std::string EncodeBakedPicture(int width, int height, const std::vector<std::uint32_t>& pixels);

// The pixels of `bytes` read from `file` when they hold an intact picture of `width` x `height`;
// else nothing, with `error` naming the file, the place in it and what is wrong.
std::optional<std::vector<std::uint32_t>> DecodeBakedPicture(const std::string& bytes, const std::string& file,
                                                             int width, int height, std::string& error);

// The pixels of the picture's file, or nothing with `error` as DecodeBakedPicture gives it (or
// saying the file is missing or cannot be read).
std::optional<std::vector<std::uint32_t>> ReadBakedPicture(const std::filesystem::path& file, int width, int height,
                                                           std::string& error);

}  // namespace rb::art
