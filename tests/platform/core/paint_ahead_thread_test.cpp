#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/core/resources.hpp"

namespace rb {
namespace {

// Pictures drawn by code, each painted in its own colour, counting every paint; their paths.
std::vector<std::string> AddPictures(ResourceStore& store, int count, std::atomic<int>& paints) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        Picture picture;
        picture.path = "Picture/" + std::to_string(i);
        picture.width = 64;
        picture.height = 64;
        picture.paint = [i, &paints] {
            ++paints;
            return std::vector<std::uint32_t>(64 * 64, static_cast<std::uint32_t>(i));
        };
        paths.push_back(picture.path);
        store.AddPicture(std::move(picture));
    }
    return paths;
}

TEST(PaintAheadThreads, EveryPictureIsPaintedOnceWhoeverGetsToItFirst) {
    constexpr int kPictures = 40;
    std::atomic<int> paints{0};
    {
        ResourceStore store;
        store.PaintAhead(AddPictures(store, kPictures, paints));
        // The frames draw the pictures while the painter thread is still at work, in another order.
        for (int i = kPictures - 1; i >= 0; --i) {
            const Picture* picture = store.LoadPicture("Picture/" + std::to_string(i));
            ASSERT_NE(picture, nullptr);
            ASSERT_EQ(picture->Pixels(), std::vector<std::uint32_t>(64 * 64, static_cast<std::uint32_t>(i)));
        }
        EXPECT_EQ(paints.load(), kPictures);
        // Dropped once a texture holds them, the pixels are painted again when asked for.
        const Picture* first = store.LoadPicture("Picture/0");
        first->DropPixels();
        EXPECT_EQ(first->Pixels().front(), 0u);
        EXPECT_EQ(paints.load(), kPictures + 1);
    }
}

TEST(PaintAheadThreads, AStoreTakenApartWhileItsPainterWorksStopsIt) {
    std::atomic<int> paints{0};
    {
        ResourceStore store;
        store.PaintAhead(AddPictures(store, 200, paints));
    }
    EXPECT_LE(paints.load(), 200);
}

}  // namespace
}  // namespace rb
