/*
 * Checks the analytics and remote settings controller through what it leaves behind: the event
 * file, the log and its dictionary of settings. Events count once the dependency check, begun by
 * the first frame, has succeeded; earlier ones are lost. Remote values are fetched in one start
 * and take effect in the next, so those cases start the game twice on one directory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/constants.hpp"
#include "online/firebase_controller.hpp"
#include "tests/support/online_fixture.hpp"

namespace rb {
namespace {

// Reads one JSON value per line. A damaged line makes parse throw, which fails the calling test.
std::vector<nlohmann::json> Events(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::istringstream lines(test::ReadText(file));
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

// Throws when the key is absent or the setting is not held as an int, so the type is checked along
// with the value.
int Setting(const char* key) { return std::get<int>(FirebaseController::Instance->RemoteDictionary.at(key)); }

TEST(FirebaseControllerTest, EventsBeforeReadinessAreDroppedAndLaterOnesWritten) {
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
    online.Start();
    FirebaseController& firebase = *FirebaseController::Instance;
    EXPECT_EQ(Setting(Constants::Remote_AdIntervall), 8);
    EXPECT_EQ(Setting(Constants::Remote_RTimer), 10);
    // Logged before any frame has run, so it must not appear: the first event in the file is
    // Moon_3.
    firebase.LogEvent(Constants::FBEventSkipLevel, std::string("Moon_1"));
    online.Frames(1);  // the first frame starts the check
    online.Settle();
    ASSERT_TRUE(firebase.FirebaseIsReady());
    firebase.LogEvent(Constants::FBEventSkipLevel, std::string("Moon_3"));
    firebase.LogEvent("event_count", 4);
    firebase.LogEvent("event_share", 0.5f);
    online.Settle();
    const auto events = Events(online.analytics->EventFile());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "event_skip_level");
    EXPECT_EQ(events[0]["parameter"], "event_skip_level_param");
    EXPECT_EQ(events[0]["value"], "Moon_3");
    EXPECT_TRUE(events[0]["time"].is_string());
    EXPECT_EQ(events[1]["value"], 4);
    // The parameter name is the event name with _param added.
    EXPECT_EQ(events[2]["parameter"], "event_share_param");
    EXPECT_DOUBLE_EQ(events[2]["value"].get<double>(), 0.5);
}

TEST(FirebaseControllerTest, AFailedCheckIsLoggedAndDropsEveryEvent) {
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
    // Set before the first frame, which starts the check that reads it.
    online.analytics->status = DependencyStatus::unavailableMissing;
    online.Start();
    online.Frames(1);
    online.Settle();
    EXPECT_FALSE(FirebaseController::Instance->FirebaseIsReady());
    EXPECT_TRUE(
        online.log.Contains(LogLevel::Error, "could not resolve all analytics dependencies: unavailable (missing)"));
    FirebaseController::Instance->LogEvent(Constants::FBEventSkipLevel, std::string("Mars_0"));
    online.Settle();
    // Dropped events must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(online.analytics->EventFile()));
    EXPECT_EQ(Setting(Constants::Remote_AdIntervall), 8);
}

// Fetched values count from the next start: the activation does not wait for the fetch it starts.
TEST(FirebaseControllerTest, FetchedWholeNumbersReplaceTheDefaultsFromTheNextStart) {
    struct Case {
        const char* fetched;
        int adIntervall;
        int rTimer;
        bool refused;
    };
    // Each value is judged by itself and a refused one leaves its default, 8 or 10. A number must
    // be whole but may be written as 5.0, while 2.5, text, true and values out of range are
    // refused. An unknown key or an absent one is no fault and gives no warning.
    const Case cases[] = {
        {R"({"adIntervall": 4, "rTimer": 0})", 4, 0, false},
        {R"({"adIntervall": 5.0})", 5, 10, false},
        {R"({"adIntervall": 0, "rTimer": "soon"})", 8, 10, true},
        {R"({"adIntervall": 2.5, "rTimer": true})", 8, 10, true},
        {R"({"adIntervall": 1e12, "rTimer": -3})", 8, 10, true},
        // The edges of the sensible ranges: an interstitial at every scene change at most, and a
        // rating question no later than 100000 s.
        {R"({"adIntervall": 1, "rTimer": 100000})", 1, 100000, false},
        {R"({"adIntervall": 1000})", 1000, 10, false},
        {R"({"adIntervall": 1001, "rTimer": 100001})", 8, 10, true},
        {R"({"other": 3})", 8, 10, false},
        {R"({"adIntervall": 8, "rTimer": 3})", 8, 3, false},  // one setting as it was, the next one new
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::WriteText(dir.Path() / "remote_source.json", c.fetched);
        // The first start still shows the defaults and fetches the values; the second, on the same
        // directory, activates them. The warning therefore belongs to the second start as well.
        for (int start = 0; start < 2; ++start) {
            test::OnlineFixture online{dir.Path()};
            online.Start();
            online.Frames(1);
            online.Settle();
            const bool later = start == 1;
            EXPECT_EQ(Setting(Constants::Remote_AdIntervall), later ? c.adIntervall : 8) << c.fetched;
            EXPECT_EQ(Setting(Constants::Remote_RTimer), later ? c.rTimer : 10) << c.fetched;
            EXPECT_EQ(online.log.Contains(LogLevel::Warning, "refused"), later && c.refused) << c.fetched;
        }
    }
}

TEST(FirebaseControllerTest, ADamagedEventFileIsMovedAsideAndStartedAfresh) {
    test::TempDir dir;
    test::WriteText(dir.Path() / "analytics.jsonl", "{\"name\": \"a\"}\nnot json\n");
    test::OnlineFixture online{dir.Path()};
    // Checked before Start: the damage is found as soon as the services are built.
    EXPECT_TRUE(online.log.Contains(LogLevel::Error, "line 2"));
    EXPECT_EQ(test::SetAsideCopies(dir.Path(), "analytics.jsonl").size(), 1u);
    online.Start();
    online.Frames(1);
    online.Settle();
    FirebaseController::Instance->LogEvent("event_after", 1);
    online.Settle();
    // The sound first line went aside with the rest of the file, so the new event stands alone.
    EXPECT_EQ(Events(online.analytics->EventFile()).size(), 1u);
}

}  // namespace
}  // namespace rb
