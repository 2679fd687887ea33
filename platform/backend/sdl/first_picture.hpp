#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

// In the data directory: what the window's first picture painted on the processor the last time,
// so that the next start can paint it again while SDL starts and the window opens.
constexpr const char* kFirstPictureFileName = "first_picture.txt";

// What the window's first picture painted on the processor: each text it rasterised, keyed as the
// painter keys them, and each tile of a picture it scaled (the picture by its resource path).
struct FirstPicture {
    struct Text {
        std::string text;
        int size = 0;  // pixels
        bool bold = false;
        int outline = 0;  // pixels
        int align = 0;    // the wrapped lines' alignment, as SDL_ttf numbers it
        bool shaded = false;
        auto operator<=>(const Text&) const = default;
    };
    struct Tile {
        std::string picture;
        int width = 0;  // of the scaled picture, pixels
        int height = 0;
        int column = 0;
        int row = 0;
        auto operator<=>(const Tile&) const = default;
    };
    std::vector<Text> texts;
    std::vector<Tile> tiles;
    bool operator==(const FirstPicture&) const = default;
};

// One line for each text and each tile that DecodeFirstPicture takes back (a text too long for a
// line, a size out of its range are left out).
std::string EncodeFirstPicture(const FirstPicture& picture);

// What EncodeFirstPicture wrote, or nothing with `error` naming the line and what is wrong with it.
std::optional<FirstPicture> DecodeFirstPicture(std::string_view bytes, std::string& error);

// The first picture remembered in `file`; nothing remembered when there is no file, and when it
// is damaged, with an error line naming the file, the line and the problem (the file is written
// anew after the next start).
FirstPicture ReadFirstPicture(const std::string& file);

// Writes `picture` to `file` whole or not at all; false with an error line when that failed.
bool SaveFirstPicture(const std::string& file, const FirstPicture& picture);

}  // namespace rb
