/*
 * Pins down how a stage and a level index turn into file names and back.
 */
#include <gtest/gtest.h>

#include "content/levels.hpp"

namespace rb {
namespace {

TEST(LevelNames, EveryIndexReadsBackFromItsFileName) {
    for (int index = 0; index < 40; ++index) EXPECT_EQ(LevelIndexOfBaseName(LevelBaseName(index)), index);
    EXPECT_EQ(LevelFileName(Stage::mars, 7), "levels/mars/level07.json");
    EXPECT_EQ(LevelResourcePath(Stage::moon, 12), "Levels/moon/level12");
}

TEST(LevelNames, OtherFileNamesAreNoLevel) {
    // Each name breaks one rule: index 40 is past the end, others have the wrong digits, case,
    // sign or extension.
    for (const char* name : {"level40.json", "level3.json", "level003.json", "level03.jsonx", "levelab.json",
                             "Level03.json", "level-1.json", "level03.txt", "level3x.json", ""}) {
        EXPECT_EQ(LevelIndexOfBaseName(name), -1) << name;
    }
}

}  // namespace
}  // namespace rb
