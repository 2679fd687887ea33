#include "platform/backend/sdl/first_picture.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Every text and tile comes back as it was written, the game's own texts (line breaks, a
// backslash, spaces at the end, letters beyond ASCII) included.
TEST(FirstPictureFile, WhatIsWrittenReadsBack) {
    FirstPicture picture;
    picture.texts = {{"RETROBURN", 113, true, 5, 1, false},
                     {"Land softly.\nLand fast. ", 29, false, 0, 2, true},
                     {"C:\\moon\\n \xE2\x80\xA6", 12, false, 0, 0, false}};
    picture.tiles = {{"Menu/Backdrop", 1280, 720, 19, 11}, {"Moon backdrop", 64, 1, 0, 0}};
    std::string error;
    const auto read = DecodeFirstPicture(EncodeFirstPicture(picture), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, picture);
    EXPECT_EQ(DecodeFirstPicture("", error), FirstPicture{});
    // What could not be read back is left out, and the rest still reads.
    FirstPicture odd = picture;
    odd.texts.push_back({std::string(5000, 'x'), 20, false, 0, 1, false});
    odd.texts.push_back({"Play", 20, false, -2, 1, false});
    odd.tiles.push_back({"Menu/Backdrop", 20000, 720, 0, 0});
    const auto kept = DecodeFirstPicture(EncodeFirstPicture(odd), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(*kept, picture);
}

// A damaged file is read as nothing remembered, with the line and what is wrong with it; the
// game then paints its first picture as it is shown.
TEST(FirstPictureFile, ADamagedFileNamesTheLineAndTheProblem) {
    const struct {
        const char* bytes;
        const char* error;
    } cases[] = {
        {"text 20 0 0 1 0 Play\ntile 64 64 0 0", "line 2: cut off before its end"},
        {"text 20 0 0 1 0 Play\nshape 1 2\n", "line 2: neither a text nor a tile"},
        {"text 20 2 0 1 0 Play\n", "line 1: the weight 2 is not within 0..1"},
        {"text 20 0 0 3 0 Play\n", "line 1: the alignment 3 is not within 0..2"},
        {"text 2x 0 0 1 0 Play\n", "line 1: the size is not a whole number"},
        {"text 20 0 0 1 0\n", "line 1: the text is missing"},
        {"text 20 0 0 1 0 a\\b\n", "line 1: the text has a stray backslash"},
        {"tile 0 64 0 0 Menu/Backdrop\n", "line 1: the width 0 is not within 1..16384"},
        {"tile 64 64 0 -1 Menu/Backdrop\n", "line 1: the row -1 is not within 0..16384"},
        {"tile 64 64 0 0\n", "line 1: the picture is missing"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeFirstPicture(c.bytes, error)) << c.bytes;
        EXPECT_EQ(error, c.error) << c.bytes;
    }
    std::string error;
    EXPECT_FALSE(DecodeFirstPicture(std::string(5000, 'x') + "\n", error));
    EXPECT_EQ(error, "line 1: longer than 4096 bytes");
    std::string many;
    for (int i = 0; i < 16385; ++i) many += "tile 64 64 0 0 Menu/Backdrop\n";
    EXPECT_FALSE(DecodeFirstPicture(many, error));
    EXPECT_EQ(error, "line 16385: more than 16384 lines");

    const test::TempDir dir;
    const std::string file = (dir.Path() / kFirstPictureFileName).string();
    test::WriteText(file, "text 20 0 0 1 0 Play\ntile 64");
    const LogCapture log;
    EXPECT_EQ(ReadFirstPicture(file), FirstPicture{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": line 2: cut off before its end")) << log.Lines().size();
    EXPECT_TRUE(SaveFirstPicture(file, {{{"Play", 20, false, 0, 1, false}}, {}}));
    EXPECT_EQ(ReadFirstPicture(file).texts.size(), 1u);
}

}  // namespace
}  // namespace rb
