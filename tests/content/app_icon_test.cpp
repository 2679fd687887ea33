#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "content/art/art.hpp"

namespace rb {
namespace {

std::uint32_t Alpha(std::uint32_t pixel) { return pixel & 0xFF; }

// The mean of one channel (0 red .. 3 alpha) over the picture, weighted by alpha for the colours.
double Mean(const std::vector<std::uint32_t>& pixels, int channel) {
    double sum = 0.0;
    double weight = 0.0;
    for (const std::uint32_t p : pixels) {
        const double a = channel == 3 ? 1.0 : static_cast<double>(Alpha(p));
        sum += static_cast<double>((p >> (24 - 8 * channel)) & 0xFF) * a;
        weight += a;
    }
    return weight > 0.0 ? sum / weight : 0.0;
}

// Every size of the icon is the same picture: a rounded tile (clear corners, opaque middle) whose
// colours average to those of the largest painting, so a small size is a faithful shrink of it.
TEST(AppIcon, EverySizeIsTheSameRoundedTile) {
    const std::vector<std::uint32_t> large = art::AppIconPixels(256);
    for (const int size : {16, 22, 48, 128, 256}) {
        const std::vector<std::uint32_t> icon = art::AppIconPixels(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size)) << size;
        const auto at = [&](int x, int y) { return icon[static_cast<std::size_t>(y * size + x)]; };
        EXPECT_EQ(Alpha(at(0, 0)), 0u) << size;
        EXPECT_EQ(Alpha(at(size - 1, size - 1)), 0u) << size;
        EXPECT_EQ(Alpha(at(size / 2, size / 2)), 255u) << size;
        EXPECT_EQ(Alpha(at(size / 2, size / 16)), 255u) << size << ": the tile reaches near the edge";
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(Mean(icon, channel), Mean(large, channel), 4.0) << size << " channel " << channel;
        }
    }
}

}  // namespace
}  // namespace rb
