#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "foundation/constants.hpp"
#include "online/ad_mob_controller.hpp"
#include "online/firebase_controller.hpp"
#include "tests/support/online_fixture.hpp"

namespace rb {
namespace {

// The advertising network fires its events on its own thread while the main loop runs frames;
// the controller's handlers only hand work over, so every event is handled, on the main loop.
TEST(OnlineThreads, AdEventsFromTheNetworkThreadAreHandledOnTheMainLoop) {
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
    online.Start();
    online.Frames(1);
    online.Settle();
    constexpr int kShows = 200;
    std::atomic<int> rewardsOnWorker{0};
    int rewardsOnMainLoop = 0;
    MainLoopQueue& mainLoop = online.engine->mainLoop;
    // A reward handler like the game screen's: counts on the network's thread, hands the rest over.
    online.ads->RewardedVideo().OnAdRewarded.Subscribe([&] {
        ++rewardsOnWorker;
        mainLoop.Post([&] { ++rewardsOnMainLoop; });
    });
    for (int i = 0; i < kShows; ++i) {
        // No waiting for the network between frames: its events race the frames.
        AdMobController::Instance->ShowReward();
        AdMobController::Instance->TryToShowAd();
        online.engine.Frames(1);
    }
    online.Settle();
    online.Settle();
    EXPECT_EQ(rewardsOnWorker.load(), rewardsOnMainLoop);
    EXPECT_EQ(online.log.Count("reward finished"), rewardsOnMainLoop);
    EXPECT_EQ(online.log.Count("reward closed"), rewardsOnMainLoop);
    EXPECT_GT(rewardsOnMainLoop, 0);
    EXPECT_EQ(online.log.Count("interstitial closed"), online.log.Count("ShowInterstitial"));
}

// Events logged from many threads while the dependency check answers on the services' thread:
// whatever was logged after readiness is in the file, each line whole.
TEST(OnlineThreads, EventsFromManyThreadsWhileTheCheckAnswers) {
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
    online.Start();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 100;
    std::atomic<int> sent{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    FirebaseController& firebase = *FirebaseController::Instance;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i) {
                const bool ready = firebase.FirebaseIsReady();
                firebase.LogEvent(Constants::FBEventSkipLevel, "Moon_" + std::to_string(t * kPerThread + i));
                sent += ready ? 1 : 0;
            }
        });
    }
    go = true;
    for (int frame = 0; frame < 30; ++frame) online.engine.Frames(1);  // the first one starts the check
    for (std::thread& thread : threads) thread.join();
    online.Settle();
    std::istringstream lines(test::ReadText(online.analytics->EventFile()));
    int written = 0;
    for (std::string line; std::getline(lines, line); ++written) {
        ASSERT_TRUE(line.starts_with("{") && line.ends_with("}")) << line;
    }
    // An event sent after the flag was read as ready is always written; one racing the check may be.
    EXPECT_GE(written, sent.load());
    EXPECT_LE(written, kThreads * kPerThread);
}

}  // namespace
}  // namespace rb
