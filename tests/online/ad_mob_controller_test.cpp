/*
 * Checks when interstitials are shown, what the ad requests carry and what happens when no ad can
 * be had, against a local ad network. A fixture starts the game on a temporary directory, one
 * frame and a Settle let the first ads load, and then the AdMobController instance is driven
 * directly. Results are read from the log, the toasts and the stored preferences. The scene change
 * counter and the consent live in those preferences, so they have to be in place before the step
 * that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "foundation/constants.hpp"
#include "online/ad_mob_controller.hpp"
#include "platform/storage/data_dir.hpp"
#include "platform/storage/preferences.hpp"
#include "tests/support/online_fixture.hpp"

namespace rb {
namespace {

// Counts log lines by their beginning, for lines whose end varies with the ad unit or the request.
int LinesStartingWith(const LogCapture& log, const std::string& start) {
    int n = 0;
    for (const LogLine& line : log.Lines()) n += line.text.starts_with(start) ? 1 : 0;
    return n;
}

TEST(AdMobControllerTest, EveryEighthSceneChangeAttemptsAnInterstitialAcrossRestarts) {
    // Lives outside the loop, so the stored counter outlasts each fixture and the next run goes on
    // from it.
    test::TempDir dir;
    std::vector<int> counts;
    int shown = 0;
    // Three runs of the game on one data directory: 5 + 5 + 6 scene changes.
    for (const int changes : {5, 5, 6}) {
        test::OnlineFixture online{dir.Path()};
        online.Start();
        online.Frames(1);
        online.Settle();
        for (int i = 0; i < changes; ++i) {
            AdMobController::Instance->TryToShowAd();
            // The fallback of -1 is no valid count, so a counter that was never stored shows up in
            // the comparison.
            counts.push_back(PlayerPrefs::GetInt(Constants::PlayerPref_adCounter, -1));
            // Lets a shown interstitial close and the next one load before the following scene
            // change.
            online.Settle();
        }
        // Each fixture has its own log, so the shows are summed over the runs.
        shown += online.log.Count("ShowInterstitial");
        EXPECT_EQ(online.log.Count("preRemote"), changes);
    }
    // The eighth change sets the count back to 0 and shows an ad. That is the third change of the
    // second run and, eight later, the last change of the third run, hence two shows.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(shown, 2);
}

// A count beyond the interval, hand-edited or damaged in the preferences file, neither overflows
// nor holds the ads back: it is settled into 0..7 before it is counted on.
TEST(AdMobControllerTest, AStoredCountOutsideTheIntervalIsSettledBeforeItIsCounted) {
    // Too large a count is settled to 7 and then counted on, which reaches the interval and gives
    // 0 with an ad: this holds for 8 as for 2147483647. A negative one is settled to 0 and becomes
    // 1. The 3 is in range, so it simply becomes 4 without a warning.
    const struct {
        long long stored;
        int after;  // the count after one scene change
        bool warned;
    } cases[] = {
        {3, 4, false}, {2147483647, 0, true}, {8, 0, true}, {-2147483648LL, 1, true}, {-5, 1, true},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        // Written before the fixture exists, so the game finds the count as if an earlier run had
        // left it.
        test::WriteText(dir.Path() / "prefs.json",
                        "{\"ints\": {\"Init\": 0, \"ACnt\": " + std::to_string(c.stored) + "}}");
        test::OnlineFixture online{dir.Path()};
        online.Start();
        online.Frames(1);
        online.Settle();
        AdMobController::Instance->TryToShowAd();
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_adCounter, -1), c.after) << c.stored;
        EXPECT_EQ(online.log.Count("showAd"), c.after == 0 ? 1 : 0) << c.stored;
        EXPECT_EQ(online.log.Contains(LogLevel::Warning, "the preference \"ACnt\" holds " + std::to_string(c.stored)),
                  c.warned)
            << c.stored;
    }
}

TEST(AdMobControllerTest, TheCounterStartsAgainWhenNoInterstitialIsReady) {
    test::TempDir dir;
    test::OnlineFixture online{dir.Path(), LocalAdNetwork::Mode::none};
    online.Start();
    online.Frames(1);
    online.Settle();
    // One refusal each for the banner, the interstitial and the rewarded video requested at the
    // start.
    EXPECT_EQ(online.log.Count(std::string("HandleFailedToReceiveAd event received with message: ") +
                               LocalAdNetwork::kNoAdsMessage),
              3);
    // The eighth call reaches the attempt, logged as showAd, but has nothing to show. The counter
    // still goes back to 0, so the next attempt comes eight changes later and not at the very next
    // one.
    for (int i = 0; i < 8; ++i) AdMobController::Instance->TryToShowAd();
    EXPECT_EQ(online.log.Count("showAd"), 1);
    EXPECT_EQ(online.log.Count("ShowInterstitial"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_adCounter, -1), 0);
}

TEST(AdMobControllerTest, RequestsAreNonPersonalisedWithoutConsent) {
    for (const int consent : {0, 1, 2}) {
        test::TempDir dir;
        test::OnlineFixture online{dir.Path()};
        // Set before Start, because the first loads already carry the consent.
        PlayerPrefs::SetInt(Constants::PlayerPref_consent, consent);
        online.Start();
        online.Frames(1);
        online.Settle();
        // Of the three stored values 1 alone permits personalised ads; 0 and 2 both add the npa
        // extra.
        const bool npa = consent != 1;
        EXPECT_EQ(AdMobController::BuildRequest().extras.contains("npa"), npa) << consent;
        if (npa) { EXPECT_EQ(AdMobController::BuildRequest().extras.at("npa"), "1"); }
        EXPECT_EQ(online.log.Count("LoadBanner" + std::to_string(consent)), 1);
        EXPECT_EQ(online.log.Count("LoadInterstitial" + std::to_string(consent)), 1);
        EXPECT_EQ(LinesStartingWith(online.log, "house ad network: load"), 3);
        int nonPersonalised = 0;
        for (const LogLine& line : online.log.Lines()) {
            nonPersonalised += line.text.find("(non-personalised) npa=1") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(nonPersonalised, npa ? 3 : 0) << consent;
        EXPECT_EQ(online.log.Count("ShowBanner"), 1);
    }
}

// The network starts under the app's id and each kind of ad loads under its own unit, all as the
// deployment settings file names them.
TEST(AdMobControllerTest, TheNetworkAndEachAdUseTheIdsOfTheDeploymentSettings) {
    const auto settings = nlohmann::json::parse(test::ReadText(AssetDir() / "settings/deployment.json"));
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
    online.Start();
    online.Frames(1);
    online.Settle();
    const auto id = [&](const char* key) { return settings.at(key).get<std::string>(); };
    EXPECT_TRUE(online.log.Contains(LogLevel::Info, "house ad network: started for " + id("AdMob_AppId")));
    for (const auto& [kind, key] : {std::pair{"banner", "AdMob_Banner"},
                                    {"interstitial", "AdMob_Interstitial"},
                                    {"rewarded video", "AdMob_Reward"}}) {
        // The blank after the id ends it, so an id that merely begins with the expected one does
        // not match.
        const std::string load = std::string("house ad network: load ") + kind + " " + id(key) + " ";
        EXPECT_EQ(LinesStartingWith(online.log, load), 1) << load;
    }
}

TEST(AdMobControllerTest, AChangeOfConsentCountsFromTheNextLoad) {
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
    online.Start();
    online.Frames(1);
    online.Settle();
    // The ads loaded at the start were requested before this change, so lines ending in 1 come
    // from later loads alone.
    PlayerPrefs::SetInt(Constants::PlayerPref_consent, 1);
    for (int i = 0; i < 8; ++i) AdMobController::Instance->TryToShowAd();
    online.Settle();
    EXPECT_EQ(online.log.Count("LoadInterstitial1"), 2) << "one load when shown, one when closed";
    EXPECT_EQ(online.log.Count("interstitial closed"), 1);
}

TEST(AdMobControllerTest, ARewardWithNoVideoLoadedOnlySaysSo) {
    test::TempDir dir;
    test::OnlineFixture online{dir.Path(), LocalAdNetwork::Mode::none};
    online.Start();
    online.Frames(1);
    online.Settle();
    // With no video loaded this must end in a toast for the player and no reward.
    AdMobController::Instance->ShowReward();
    online.Settle();
    EXPECT_EQ(online.Toasts().back(), "Could not show a rewarded video");
    EXPECT_EQ(online.log.Count("reward finished"), 0);
}

TEST(AdMobControllerTest, AWatchedRewardIsReportedAndTheNextOneLoaded) {
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
    online.Start();
    online.Frames(1);
    online.Settle();
    EXPECT_EQ(online.log.Count("reward loaded"), 1);
    int rewards = 0;
    online.ads->RewardedVideo().OnAdRewarded.Subscribe([&rewards] { ++rewards; });
    AdMobController::Instance->ShowReward();
    online.Settle();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(online.log.Count("reward finished"), 1);
    EXPECT_EQ(online.log.Count("reward closed"), 1);
    // One load from the start and a second after the video was watched, so another is ready.
    EXPECT_EQ(online.log.Count("reward loaded"), 2);
    EXPECT_NE(online.Toasts().back(), "Could not show a rewarded video");
}

}  // namespace
}  // namespace rb
