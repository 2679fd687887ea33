#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "platform/core/log.hpp"
#include "platform/services/local_analytics_services.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

ino_t Inode(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_ino;
}

class LocalAnalyticsServicesTest : public ::testing::Test {
protected:
    // One event through a service made afresh on the data folder, as at a start of the game.
    void LogOneEvent(const std::string& value) {
        LocalAnalyticsServices services(dir.Path(), dir.Path() / "remote_source.json", engine->mainLoop);
        services.LogEvent("event_skip_level", "event_skip_level_param", value);
        services.Flush();
        engine.Frames(1);
    }

    LogCapture log;
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    fs::path events = dir.Path() / "analytics.jsonl";
};

// The event log grows by a line an event; it is never rewritten whole.
TEST_F(LocalAnalyticsServicesTest, EventsAreAppendedToTheSameFile) {
    LogOneEvent("Moon_1");
    const ino_t first = Inode(events);
    LogOneEvent("Moon_2");
    EXPECT_EQ(Inode(events), first) << "the same file, not a new one renamed over it";
    const std::string text = test::ReadText(events);
    EXPECT_NE(text.find("\"Moon_1\"}\n{"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\"Moon_2\"}\n")) << text;
    EXPECT_TRUE(log.Lines().empty());
}

// A run killed in the middle of an append leaves half a line at the end: that event was never
// logged, and the next start cuts it off instead of setting the whole log aside.
TEST_F(LocalAnalyticsServicesTest, HalfAnEventLeftByAKilledRunIsCutOff) {
    const std::string whole = "{\"time\": \"2026-05-01T12:00:00Z\", \"name\": \"event_skip_level\"}\n";
    const std::string torn = "{\"time\": \"2026-05-01T12:00:01Z\", \"torn";
    test::WriteText(events, whole + torn);
    LogOneEvent("Moon_3");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dropped the " + std::to_string(torn.size()) +
                                                 " bytes of an event half written by an interrupted run"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_TRUE(test::SetAsideCopies(dir.Path(), "analytics.jsonl").empty());
    const std::string text = test::ReadText(events);
    EXPECT_EQ(text.rfind(whole, 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("\"Moon_3\"}\n")) << text;
    EXPECT_EQ(text.find("torn"), std::string::npos) << text;
}

// An answer of megabytes, once kept in the data folder at every start and set aside as too large
// at the next, is refused as it comes in.
TEST_F(LocalAnalyticsServicesTest, ARemoteAnswerTooLargeToKeepIsRefused) {
    const std::string large =
        "{\"adIntervall\": \"" + std::string(LocalAnalyticsServices::kMaxRemoteAnswerBytes, 'x') + "\"}";
    test::WriteText(dir.Path() / "remote_source.json", large);
    for (int start = 0; start < 3; ++start) {
        LocalAnalyticsServices services(dir.Path(), dir.Path() / "remote_source.json", engine->mainLoop);
        services.Fetch();
        services.Flush();
        engine.Frames(1);
    }
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "remote settings fetch failed: " + (dir.Path() / "remote_source.json").string() +
                                          ": cannot read: larger than " +
                                          std::to_string(LocalAnalyticsServices::kMaxRemoteAnswerBytes) + " bytes"));
    EXPECT_FALSE(fs::exists(dir.Path() / "remote_settings.json"));
    EXPECT_TRUE(test::SetAsideCopies(dir.Path(), "remote_settings.json").empty());
}

}  // namespace
}  // namespace rb
