// Writes what the desktop shows of the game, at build time: the icon in the hicolor theme's sizes
// and as SVG (the largest size inside it), painted by the game's own art code, and the manual page
// made from the help's table.
//
//   retroburn_desktop_files OUT VERSION DATE
//     OUT/icons/hicolor/NxN/apps/retroburn.png, OUT/icons/hicolor/scalable/apps/retroburn.svg,
//     OUT/man/man6/retroburn.6
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "app/help.hpp"
#include "content/art/art.hpp"
#include "platform/backend/sdl/png_file.hpp"
#include "platform/storage/atomic_file.hpp"

namespace {

// Keep these ascending: main embeds the last icon it wrote in the SVG and takes the SVG's side
// from the last entry.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Packs three bytes into 24 bits and cuts them into four digits of 6 bits. A short last group is
// filled with zero bits and padded with '='. The single byte 0x4D gives the digits 19 and 16, so
// the result is "TQ==".
std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Without the cast, a byte from 0x80 up could be negative as a char and would spoil the
        // bits above it.
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
        for (std::size_t k = 0; k < 4; ++k) {
            // A group of n bytes has n + 1 digits that carry data, so one byte leaves two '=' and
            // two bytes leave one.
            out += i + k <= bytes.size() ? kDigits[(value >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

// The result is false every time, so a caller can report and return in one statement.
bool Fail(const std::string& error) {
    std::fprintf(stderr, "retroburn_desktop_files: %s\n", error.c_str());
    return false;
}

bool WriteIcon(const std::filesystem::path& file, int size) {
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!rb::WritePng(file.string(), size, size, rb::art::AppIconPixels(size), error)) return Fail(error);
    return true;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string error = rb::WriteFileAtomically(file, text);
    // An empty error means success; Fail runs, and prints, only for a non-empty one.
    return error.empty() || Fail(file.string() + ": " + error);
}

}  // namespace

// Exits with 2 for wrong arguments and 1 at the first file that fails, leaving the files written
// so far in place.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: retroburn_desktop_files OUT VERSION DATE\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path hicolor = out / "icons" / "hicolor";
    std::filesystem::path largest;
    for (const int size : kSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        largest = hicolor / folder / "apps" / "retroburn.png";
        if (!WriteIcon(largest, size)) return 1;
    }
    std::string error;
    // Reads back the icon just written, so the SVG carries the same bytes as the largest PNG.
    const auto png = rb::ReadWholeFile(largest, error);
    if (!png) {
        // No content and no error text together mean that the file is not there.
        Fail(largest.string() + ": " + (error.empty() ? "missing" : error));
        return 1;
    }
    const std::string side = std::to_string(kSizes[std::size(kSizes) - 1]);
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n  <image width=\"" + side +
        "\" height=\"" + side + "\" href=\"data:image/png;base64," + Base64(*png) + "\"/>\n</svg>\n";
    if (!WriteText(hicolor / "scalable" / "apps" / "retroburn.svg", svg)) return 1;
    return WriteText(out / "man" / "man6" / "retroburn.6", rb::ManPage(argv[2], argv[3])) ? 0 : 1;
}
