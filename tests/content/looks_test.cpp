/*
 * Loads real levels and pictures and checks what would be seen. One test walks through the level
 * files of each stage, opens each in an engine of its own, and compares colliders, camera colour
 * and backdrop with the stage's constants. The others work on registered pictures and on rasters
 * directly: size is known before painting, dropped pixels come back equal, and painting in bands
 * matches painting whole.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/flight_run.hpp"
#include "content/art/art.hpp"
#include "content/content.hpp"
#include "content/levels.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/storage/data_dir.hpp"
#include "presentation/background_movement.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// A child's sprite counts for its parent only when the child has no collider. A child with one is
// an object to touch in its own right, and ExpectEveryColliderDrawn asks about it separately.
bool Drawn(const GameObject& object) {
    if (object.GetComponent<ShapeRenderer>() != nullptr || object.GetComponent<SpriteRenderer>() != nullptr)
        return true;
    for (const auto& child : object.Children()) {
        if (child->GetComponent<Collider2D>() == nullptr && child->GetComponent<SpriteRenderer>() != nullptr)
            return true;
    }
    return false;
}

// Goes down the whole tree, so a collider nested at any depth is checked, even below objects that
// have none.
void ExpectEveryColliderDrawn(const GameObject& object, const std::string& level) {
    if (object.GetComponent<Collider2D>() != nullptr) { EXPECT_TRUE(Drawn(object)) << level << ": " << object.name; }
    for (const auto& child : object.Children()) ExpectEveryColliderDrawn(*child, level);
}

// Every level that exists shows everything it can touch, over its stage's colour and backdrop.
TEST(Looks, EveryLevelDrawsAllItsObjectsOverTheStagesBackdrop) {
    int levels = 0;
    for (const Stage stage : kStagesWithLevels) {
        const std::string name = StageDisplayName(stage);
        // Counts up until the first missing file, so a level after a gap in the numbers would not
        // be visited.
        for (int index = 0; std::filesystem::exists(AssetDir() / LevelFileName(stage, index)); ++index) {
            const std::string level = name + " " + std::to_string(index);
            // A new directory and engine for each level keep anything saved or spawned by one from
            // reaching the next.
            const test::TempDir dir;
            test::TestEngine engine(dir.Path());
            RegisterContent(*engine);
            OpenLevel(*engine, stage, index);
            engine.Frames(2);
            ++levels;
            ASSERT_TRUE(Rocket::Instance) << level;
            for (const auto& object : engine->ActiveScene().Objects()) ExpectEveryColliderDrawn(*object, level);

            EXPECT_EQ(Camera::Main()->BackgroundColor(), Constants::StageColor[static_cast<std::size_t>(stage)])
                << level;
            const auto backdrops = engine->FindAllWithTag(BackgroundMovement::kTag);
            ASSERT_FALSE(backdrops.empty()) << level;
            for (const GameObject* backdrop : backdrops) {
                EXPECT_EQ(backdrop->GetComponent<SpriteRenderer>()->GetPicture()->path,
                          Constants::BackgroundSpritePaths[static_cast<std::size_t>(stage)])
                    << level;
            }
            DrawList list;
            CollectDrawList(*engine, list);
            EXPECT_GT(list.commands.size(), 3u) << level;
        }
    }
    // With a wrong asset directory the inner loop would never run and nothing above could fail;
    // this count catches that.
    EXPECT_GE(levels, 2) << "levels found";
}

TEST(Looks, PicturesKnowTheirSizeBeforeTheirPixelsArePainted) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    art::RegisterPictures(*engine, AssetDir() / art::kBakedDir);
    const Picture* hull = Resources::LoadPicture(art::kHull);
    ASSERT_NE(hull, nullptr);
    // Must come before the call to Pixels() below, which paints on demand and fills this vector.
    EXPECT_TRUE(hull->pixels.empty());
    EXPECT_EQ(hull->width, 77);
    // The hull's picture is centred on the hull's origin, which lies below its middle.
    EXPECT_NEAR(hull->pivotY, 1.0f / 2.4f, 2e-3);
    EXPECT_EQ(hull->Pixels().size(), static_cast<std::size_t>(hull->width * hull->height));
    const Picture* backdrop = Resources::LoadPicture(art::kMoonBackdrop);
    // Pixels divided by pixels per unit give the width in world units, so this holds whatever
    // resolution the backdrop is painted at.
    EXPECT_FLOAT_EQ(static_cast<float>(backdrop->width) / backdrop->pixelsPerUnit, art::kBackdropWidth);
}

TEST(Looks, DroppedPixelsArePaintedAgainTheSame) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    art::RegisterPictures(*engine, AssetDir() / art::kBakedDir);
    const Picture* hull = Resources::LoadPicture(art::kHull);
    ASSERT_NE(hull, nullptr);
    // A copy, not a reference: DropPixels empties the picture's own vector, and the comparison
    // needs the first painting to outlive it.
    const std::vector<std::uint32_t> painted = hull->Pixels();
    hull->DropPixels();
    // Shows that the pixels really went; otherwise the last check would only compare the first
    // painting with itself.
    EXPECT_TRUE(hull->pixels.empty());
    EXPECT_EQ(hull->Pixels(), painted);
}

// Pictures taller than a band, with soft transparent edges whose colour comes from neighbouring
// rows, and an opaque one.
TEST(Looks, PaintingInBandsGivesThePixelsOfOnePaintingWhole) {
    const std::pair<const char*, art::Artwork> pictures[] = {
        {"hull", art::RocketHull()},
        {"meteorite", art::Meteorit()},
        {"black hole", art::BlackHole()},
        {"help arrow", art::HelpArrow()},
        {"crate", art::Crate({2.5f, 3.0f})},
        {"rock", art::Rock({{-1.5f, -1.0f}, {1.8f, -1.2f}, {1.0f, 1.9f}, {-1.2f, 1.4f}}, false)},
        {"tutorial landing", art::TutorialLanding()},
    };
    for (const auto& [name, artwork] : pictures) {
        Raster whole(artwork.area, artwork.pixelsPerUnit);
        artwork.paint(whole);
        // A picture no taller than one band would have no seam, and the comparison below would
        // prove nothing about bands.
        EXPECT_GT(whole.PixelHeight(), Raster::kBandRows) << name;
        // Finish consumes the raster, so the height is read before it.
        EXPECT_EQ(Raster::Paint(artwork.area, artwork.pixelsPerUnit, artwork.paint), std::move(whole).Finish()) << name;
    }
}

}  // namespace
}  // namespace rb
