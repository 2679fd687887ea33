#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/preferences.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

TEST(Preferences, ValuesSurviveASaveAndAReload) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "nested" / "prefs.json";
    {
        Preferences prefs(file);
        EXPECT_EQ(prefs.GetInt("Init", 1), 1) << "absent keys read as the default";
        prefs.SetInt("Stage", 3);
        prefs.SetInt("Negative", -2147483647 - 1);
        prefs.SetFloat("Playtime", 0.1f);
        EXPECT_FALSE(fs::exists(file)) << "nothing is written before Save";
        ASSERT_TRUE(prefs.Save());
    }
    Preferences reloaded(file);
    EXPECT_EQ(reloaded.GetInt("Stage"), 3);
    EXPECT_EQ(reloaded.GetInt("Negative"), -2147483647 - 1);
    const float playtime = reloaded.GetFloat("Playtime");
    const float expected = 0.1f;
    EXPECT_EQ(std::memcmp(&playtime, &expected, sizeof playtime), 0) << "floats read back bit for bit";
    EXPECT_FALSE(reloaded.HasKey("Missing"));
    EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST(Preferences, FailedSaveKeepsThePreviousFileWhole) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    Preferences prefs(file);
    prefs.SetInt("Sound", 1);
    ASSERT_TRUE(prefs.Save());
    const std::string before = test::ReadText(file);

    // A folder where the temporary file must go makes the write fail before the rename.
    fs::create_directory(fs::path(file) += ".tmp");
    prefs.SetInt("Sound", 0);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json.tmp"));
    EXPECT_EQ(test::ReadText(file), before);
}

struct DamagedCase {
    const char* name;
    const char* content;
    const char* reason;  // part of the error line
    const char* keptKey;  // a sound value beside the damage that must survive, or nullptr
};

class DamagedPreferences : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPreferences, AreMovedAsideKeepingTheValuesThatCanBeRead) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    test::WriteText(file, GetParam().content);
    LogCapture log;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("Init"));
    if (GetParam().keptKey != nullptr) {
        EXPECT_EQ(prefs.GetInt(GetParam().keptKey, -1), 2);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << "the line names the file";
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(test::ReadText(fs::path(file) += ".unreadable"), GetParam().content) << "kept for recovery";

    prefs.SetInt("Init", 0);
    EXPECT_TRUE(prefs.Save()) << "the next save writes a fresh file";
    EXPECT_EQ(Preferences(file).GetInt("Init", 1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferences,
    ::testing::Values(
        DamagedCase{"BrokenJson", "{\"ints\": {\"Init\": 0", "line 1", nullptr},
        DamagedCase{"NotAnObject", "[1, 2]", "JSON object", nullptr},
        DamagedCase{"TextForAnInt", "{\"ints\": {\"Init\": \"zero\", \"Stage\": 2}}", "/ints/Init: expected an integer",
                    "Stage"},
        DamagedCase{"IntTooWide", "{\"ints\": {\"Level\": 9999999999, \"Stage\": 2}}", "/ints/Level: out of the range",
                    "Stage"},
        DamagedCase{"FloatsNotAnObject", "{\"ints\": {\"Stage\": 2}, \"floats\": 3}", "/floats: expected an object",
                    "Stage"},
        DamagedCase{"TextForAFloat", "{\"ints\": {\"Stage\": 2}, \"floats\": {\"Playtime\": \"x\"}}",
                    "/floats/Playtime: expected a number", "Stage"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb
