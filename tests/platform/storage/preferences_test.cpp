/*
 * Checks the store of named integers and floats that is kept as a JSON file. The constructor reads
 * the file and deals with damage, the setters change values in memory, and just Save writes them
 * out. Contents that can be opened but not fully understood are moved aside, and the sound values
 * are kept; what cannot be opened or moved stays in place, and saving over it is refused. A
 * captured log shows that each problem is reported, and a second Preferences on the same path
 * shows what really reached the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/storage/save_failures.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

TEST(Preferences, ValuesSurviveASaveAndAReload) {
    test::TempDir dir;
    // The folder "nested" does not exist yet, so Save has to create it.
    const fs::path file = dir.Path() / "nested" / "prefs.json";
    {
        Preferences prefs(file);
        EXPECT_EQ(prefs.GetInt("Init", 1), 1) << "absent keys read as the default";
        prefs.SetInt("Stage", 3);
        // The smallest int, written as a difference because 2147483648 by itself does not fit an
        // int and could not simply be negated.
        prefs.SetInt("Negative", -2147483647 - 1);
        // 0.1 has no exact binary form, so the text in the file needs enough digits to lead back
        // to the same float.
        prefs.SetFloat("Playtime", 0.1f);
        EXPECT_FALSE(fs::exists(file)) << "nothing is written before Save";
        ASSERT_TRUE(prefs.Save());
    }
    Preferences reloaded(file);
    EXPECT_EQ(reloaded.GetInt("Stage"), 3);
    EXPECT_EQ(reloaded.GetInt("Negative"), -2147483647 - 1);
    const float playtime = reloaded.GetFloat("Playtime");
    const float expected = 0.1f;
    // Comparing the bytes demands the very same float, not one that is merely close.
    EXPECT_EQ(std::memcmp(&playtime, &expected, sizeof playtime), 0) << "floats read back bit for bit";
    EXPECT_FALSE(reloaded.HasKey("Missing"));
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "prefs.json") << "no temporary file is left";
    }
}

TEST(Preferences, FailedSaveKeepsThePreviousFileWhole) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path() / "engine");
    const fs::path file = dir.Path() / "prefs.json";
    Preferences prefs(file);
    prefs.SetInt("Sound", 1);
    ASSERT_TRUE(prefs.Save());
    const std::string before = test::ReadText(file);

    prefs.SetInt("Sound", 0);
    LogCapture log;
    {
        // Eight bytes are too few for the JSON text, so the save fails. The limit covers just this
        // block, and the checks after it run without it.
        test::FileSizeLimit full(8);
        EXPECT_FALSE(prefs.Save());
    }
    // The error names the temporary file: the failure happened there, before prefs.json was
    // touched.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json.tmp-"));
    EXPECT_EQ(test::ReadText(file), before);
    EXPECT_EQ(SaveFailures::Count(), 1) << "the run knows a save failed";
    // The single entry allowed is prefs.json itself, so anything else left in the directory would
    // fail this count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "the failed temporary file is gone";
}

struct DamagedCase {
    const char* name;
    const char* content;
    const char* reason;   // part of the error line
    const char* keptKey;  // a sound value beside the damage that must survive, or nullptr
};

// Runs the test below once for each DamagedCase.
class DamagedPreferences : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPreferences, AreMovedAsideKeepingTheValuesThatCanBeRead) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    test::WriteText(file, GetParam().content);
    LogCapture log;
    Preferences prefs(file);
    // Init is absent from most of the contents; where it appears, it is in JSON that breaks off or
    // holds text. Neither may yield a value, not even a guessed zero.
    EXPECT_FALSE(prefs.HasKey("Init"));
    // Each case with a kept key stores 2 under it. The default of -1 tells a lost value from a
    // kept one.
    if (GetParam().keptKey != nullptr) { EXPECT_EQ(prefs.GetInt(GetParam().keptKey, -1), 2); }
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << "the line names the file";
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason));
    // The file is gone as soon as the constructor has run, before any save, so a later Save finds
    // the place free.
    EXPECT_FALSE(fs::exists(file));
    const auto aside = test::SetAsideCopies(dir.Path(), "prefs.json");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadText(aside[0]), GetParam().content) << "kept for recovery";

    prefs.SetInt("Init", 0);
    EXPECT_TRUE(prefs.Save()) << "the next save writes a fresh file";
    EXPECT_EQ(Preferences(file).GetInt("Init", 1), 0);
}

// The numbers sit just outside what the types hold. 9999999999 is above the largest int,
// 2147483647. 18446744073709551615 is the largest unsigned 64-bit value; squeezed into a signed
// one it would become -1 and pass as a valid int, so the check has to come before any such
// conversion. 1e39 is fine as a double but above the largest float, about 3.4e38. The lambda at
// the end names the tests, and such names may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferences,
    ::testing::Values(DamagedCase{"BrokenJson", "{\"ints\": {\"Init\": 0", "line 1", nullptr},
                      DamagedCase{"NotAnObject", "[1, 2]", "JSON object", nullptr},
                      DamagedCase{"TextForAnInt", "{\"ints\": {\"Init\": \"zero\", \"Stage\": 2}}",
                                  "/ints/Init: expected an integer", "Stage"},
                      DamagedCase{"IntTooWide", "{\"ints\": {\"Level\": 9999999999, \"Stage\": 2}}",
                                  "/ints/Level: out of the range", "Stage"},
                      DamagedCase{"IntBeyond64Bits", "{\"ints\": {\"Level\": 18446744073709551615, \"Stage\": 2}}",
                                  "/ints/Level: out of the range", "Stage"},
                      DamagedCase{"FloatBeyondAFloat", "{\"ints\": {\"Stage\": 2}, \"floats\": {\"Playtime\": 1e39}}",
                                  "/floats/Playtime: out of the range of a 32-bit float", "Stage"},
                      DamagedCase{"FloatsNotAnObject", "{\"ints\": {\"Stage\": 2}, \"floats\": 3}",
                                  "/floats: expected an object", "Stage"},
                      DamagedCase{"TextForAFloat", "{\"ints\": {\"Stage\": 2}, \"floats\": {\"Playtime\": \"x\"}}",
                                  "/floats/Playtime: expected a number", "Stage"}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged file is set aside whatever copies are already there, and when it cannot be, no save
// of the run writes over it.
TEST(Preferences, ADamagedFileIsNeverOverwritten) {
    const std::string damaged = "{\"ints\": {\"Init\": \"zero\", \"Sound\": 0}}";
    // The first pass leaves the stamped names free, so setting aside succeeds; the second takes
    // them all, so it has to fail.
    for (const bool namesTaken : {false, true}) {
        test::TempDir dir;
        const fs::path file = dir.Path() / "prefs.json";
        // The thousand copies an older version could make, and for the second case every name a
        // set-aside copy can take in the next seconds.
        test::WriteText(dir.Path() / "prefs.json.unreadable", "older");
        for (int n = 2; n <= 1000; ++n)
            test::WriteText(dir.Path() / ("prefs.json.unreadable-" + std::to_string(n)), "older");
        if (namesTaken) {
            // The clock is read again in each pass, so the range grows if writing the files takes
            // a while. Started at second 100 and checked last at 101, the loop fills 100 to 103.
            // At its end the current second and the next two are taken, which leaves time for the
            // constructor below to try.
            for (std::time_t second = std::time(nullptr); second < std::time(nullptr) + 3; ++second) {
                std::tm utc{};
                gmtime_r(&second, &utc);
                char stamp[32];
                // The same UTC form that SetAside puts into its names; with local time or another
                // layout the names would not collide.
                std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
                const std::string base = "prefs.json.unreadable-" + std::string(stamp);
                test::WriteText(dir.Path() / base, "older");
                // Together with the name without a number this takes a thousand names for each
                // second.
                for (int n = 2; n <= 1000; ++n) test::WriteText(dir.Path() / (base + "-" + std::to_string(n)), "older");
            }
        }
        test::WriteText(file, damaged);
        // The log has to be captured before the constructor runs, since the damage is found there.
        LogCapture log;
        Preferences prefs(file);
        EXPECT_EQ(prefs.GetInt("Sound", -1), 0) << "the values that could be read are kept";
        prefs.SetInt("Init", 0);
        // Where the copy could not be made, the damaged file is the sole record of what it held,
        // so Save must fail instead of replacing it.
        EXPECT_EQ(prefs.Save(), !namesTaken);
        if (namesTaken) {
            EXPECT_EQ(test::ReadText(file), damaged) << "kept where it is";
            EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be moved aside and is not overwritten"));
        } else {
            EXPECT_EQ(Preferences(file).GetInt("Init", 1), 0) << "a fresh file";
            const auto aside = test::SetAsideCopies(dir.Path(), "prefs.json");
            // The thousand unstamped files do not count as copies, so exactly one is found.
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(test::ReadText(aside[0]), damaged);
        }
    }
}

TEST(Preferences, ANumberThatIsNotFiniteIsRefusedAndTheFileStaysReadable) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    Preferences prefs(file);
    prefs.SetFloat("Playtime", 30.0f);
    LogCapture log;
    for (const float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
        // Playtime has a value already and Zoom has none, so the two calls show both sides: the
        // old value stays, and no new key appears. JSON has no notation for infinity or NaN, so
        // storing one would leave a file that cannot be read back.
        prefs.SetFloat("Playtime", bad);
        prefs.SetFloat("Zoom", bad);
    }
    EXPECT_EQ(prefs.GetFloat("Playtime"), 30.0f) << "the key keeps its value";
    EXPECT_FALSE(prefs.HasKey("Zoom"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the preference \"Zoom\" keeps its value"));
    ASSERT_TRUE(prefs.Save());
    // Drops the refusals logged above, so that any line found below comes from reading the file
    // again.
    log.Clear();
    EXPECT_EQ(Preferences(file).GetFloat("Playtime"), 30.0f);
    EXPECT_TRUE(log.Lines().empty()) << "the game reads its own file back without a complaint";
}

// Things in the file's place that the game must not move or replace: whatever they hold may still
// be the player's.
TEST(Preferences, AFileThatCannotBeOpenedIsLeftAloneAndNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder"},
        {"endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "a character device"},
        {"link loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, "cannot open"},
    };
    // The obstacle is made before Preferences is constructed, because opening the file and
    // deciding that it must not be overwritten both happen in the constructor.
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path file = dir.Path() / "prefs.json";
        c.make(file);
        test::TestEngine engine(dir.Path() / "engine");
        LogCapture log;
        Preferences prefs(file);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "preferences file " + file.string() + " ")) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "not overwritten")) << c.name;
        EXPECT_TRUE(test::SetAsideCopies(dir.Path(), "prefs.json").empty()) << c.name << ": not moved aside";
        prefs.SetInt("Sound", 0);
        EXPECT_FALSE(prefs.Save()) << c.name;
        // The expected count is 1 in each pass and not a running total, so it has to start afresh
        // for each case.
        EXPECT_EQ(SaveFailures::Count(), 1) << c.name;
        // The device and the loop are links, the folder is not. is_symlink has to come first:
        // is_directory follows links and would throw on the loop.
        EXPECT_TRUE(fs::is_symlink(file) || fs::is_directory(file)) << c.name << ": still in place";
    }
}

}  // namespace
}  // namespace rb
