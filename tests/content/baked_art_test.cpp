#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/art/art.hpp"
#include "content/art/baked_art.hpp"
#include "platform/core/log.hpp"
#include "platform/render/raster.hpp"
#include "platform/storage/data_dir.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

std::vector<std::uint32_t> Painted(const art::Artwork& artwork) {
    return Raster::Paint(artwork.area, artwork.pixelsPerUnit, artwork.paint);
}

// The build paints every fixed picture into the data folder, as the code paints it now (the two
// backdrops, which take the most painting, are only read whole).
TEST(BakedArt, EveryFixedPictureShipsAsTheCodePaintsIt) {
    constexpr int kComparedPixels = 256 * 256;
    for (const art::FixedPicture& fixed : art::FixedPictures()) {
        const Picture frame = Raster::Frame(fixed.artwork.area, fixed.artwork.pixelsPerUnit);
        std::string error;
        const auto baked = art::ReadBakedPicture(art::BakedPictureFile(AssetDir() / art::kBakedDir, fixed.path),
                                                 frame.width, frame.height, error);
        ASSERT_TRUE(baked) << error;
        if (frame.width * frame.height <= kComparedPixels) {
            EXPECT_TRUE(*baked == Painted(fixed.artwork)) << fixed.path;
        }
    }
}

// The window's icon ships as the code paints it, and is painted when its file cannot be used.
TEST(BakedArt, TheWindowIconIsReadFromItsFileOrPainted) {
    const std::vector<std::uint32_t> painted = art::AppIconPixels(art::kWindowIconPixels);
    std::string error;
    EXPECT_TRUE(art::WindowIconPixels(AssetDir() / art::kBakedDir, error) == painted);
    EXPECT_EQ(error, "");
    test::TempDir dir;
    const std::filesystem::path file = art::BakedPictureFile(dir.Path(), art::kWindowIcon);
    EXPECT_TRUE(art::WindowIconPixels(dir.Path(), error) == painted);
    EXPECT_EQ(error, file.string() + ": missing");
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::uint32_t> other(painted.size(), 0x11223344u);
    test::WriteText(file, art::EncodeBakedPicture(art::kWindowIconPixels, art::kWindowIconPixels, other));
    error.clear();
    EXPECT_TRUE(art::WindowIconPixels(dir.Path(), error) == other) << "read, not painted";
    EXPECT_EQ(error, "");
}

// A picture's file that is missing or damaged is named in the log with what is wrong, and the
// picture is painted instead; an intact one is read, not painted.
TEST(BakedArt, AFileThatCannotBeUsedIsNamedAndThePictureIsPainted) {
    const art::Artwork hull = art::RocketHull();
    const Picture frame = Raster::Frame(hull.area, hull.pixelsPerUnit);
    const std::vector<std::uint32_t> painted = Painted(hull);
    // Intact, but not what the code paints: it shows that the file is what was read.
    const std::vector<std::uint32_t> other(painted.size(), 0x11223344u);
    const std::string good = art::EncodeBakedPicture(frame.width, frame.height, other);
    const std::size_t header = good.size() - 4 * other.size();
    std::string flipped = good;
    flipped[header + 4 * 100 + 2] ^= 0x10;
    std::string otherMagic = good;
    otherMagic[2] = 'X';
    std::string wider = good;
    wider[8] = static_cast<char>(wider[8] + 1);
    struct Case {
        const char* what;
        const std::string* bytes;  // nothing: no file
        bool folder;               // a folder in the file's place
        const char* error;         // empty: the file is used
    };
    const std::string empty;
    const std::string cut = good.substr(0, good.size() - 1);
    const std::string grown = good + "x";
    const std::string headerOnly = good.substr(0, header - 1);
    const Case cases[] = {
        {"an intact file", &good, false, ""},
        {"no file", nullptr, false, ": missing"},
        {"a folder in its place", nullptr, true, "Rocket/Hull.pixels: "},
        {"an empty file", &empty, false, ": bytes 0-7: not a picture file of this game"},
        {"a cut header", &headerOnly, false, ": bytes 0-7: not a picture file of this game"},
        {"another kind of file", &otherMagic, false, ": bytes 0-7: not a picture file of this game"},
        {"a picture of another size", &wider, false, ": bytes 8-15: a picture of 78 x "},
        {"a file cut short", &cut, false, " (cut short or grown)"},
        {"a file grown", &grown, false, ": cannot read: larger than "},
        {"a pixel changed", &flipped, false, ": the pixels do not match their checksum (damaged)"},
    };
    for (const Case& c : cases) {
        const test::TempDir dir;
        const std::filesystem::path file = art::BakedPictureFile(dir.Path(), art::kHull);
        std::filesystem::create_directories(c.folder ? file : file.parent_path());
        if (c.bytes != nullptr) test::WriteText(file, *c.bytes);
        const LogCapture log;
        test::TestEngine engine(dir.Path() / "data");
        art::RegisterPictures(*engine, dir.Path());
        const Picture* picture = Resources::LoadPicture(art::kHull);
        ASSERT_NE(picture, nullptr);
        const bool used = *c.error == '\0';
        EXPECT_TRUE(picture->Pixels() == (used ? other : painted)) << c.what;
        engine.Frames(1);
        if (used) {
            EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << c.what;
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Error, file.string() + ": ")) << c.what;
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.what;
            EXPECT_TRUE(log.Contains(LogLevel::Error, "; the picture is painted anew")) << c.what;
        }
    }
}

}  // namespace
}  // namespace rb
