#include "platform/backend/sdl/png_file.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// The file read back with libpng, each pixel 0xRRGGBBAA; empty when it is no PNG file.
std::vector<std::uint32_t> ReadPng(const std::filesystem::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        pixels.push_back(std::uint32_t{bytes[i]} << 24 | std::uint32_t{bytes[i + 1]} << 16 |
                         std::uint32_t{bytes[i + 2]} << 8 | bytes[i + 3]);
    }
    return pixels;
}

// Each channel of each pixel comes back as it was given, alpha included, rows from the top.
TEST(WritePng, WritesEveryChannelOfEveryPixelInPlace) {
    const test::TempDir dir;
    const auto path = dir.Path() / "shot.png";
    const std::vector<std::uint32_t> pixels{0xff000080u, 0x00ff00ffu, 0x0000ff00u,
                                            0x12345678u, 0xfedcba98u, 0xffffffffu};
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), 3, 2, pixels, error)) << error;
    int width = 0;
    int height = 0;
    EXPECT_EQ(ReadPng(path, width, height), pixels);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
}

// A file that cannot be made is named in the error, and a picture without its pixels is written
// nowhere.
TEST(WritePng, SaysWhichFileItCouldNotWrite) {
    const test::TempDir dir;
    const auto path = dir.Path() / "no" / "shot.png";
    std::string error;
    EXPECT_FALSE(WritePng(path.string(), 1, 1, {0xffffffffu}, error));
    EXPECT_EQ(error.rfind("cannot write " + path.string() + ": ", 0), 0u) << error;
    const auto empty = dir.Path() / "empty.png";
    EXPECT_FALSE(WritePng(empty.string(), 2, 2, {0xffffffffu}, error));
    EXPECT_EQ(error, "cannot write " + empty.string() + ": the picture has no pixels");
    EXPECT_FALSE(std::filesystem::exists(empty));
}

}  // namespace
}  // namespace rb
