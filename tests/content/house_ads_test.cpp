#include <gtest/gtest.h>

#include "content/house_ads.hpp"
#include "online/house_ad_panel.hpp"
#include "platform/ui/button.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdPanel* Panel() {
        for (Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()}) {
            const auto panels = scene->Root().GetComponentsInChildren<HouseAdPanel>();
            if (!panels.empty()) return panels.front();
        }
        return nullptr;
    }
    static std::string Countdown(HouseAdPanel& panel) { return panel.data.countdown->Text(); }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
    HouseAds ads;
};

TEST_F(HouseAdsTest, AnInterstitialCanBeClosedOnlyAfterThreeSeconds) {
    int closed = 0;
    ads.ShowInterstitial(AdRequestBuilder().AddExtra("npa", "1").Build(), [&] { ++closed; });
    engine.Frames(1);
    HouseAdPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Countdown(*panel), "You can close this in 3");
    EXPECT_FALSE(panel->data.closeButton->ActiveSelf());
    panel->Close();
    engine.Seconds(2.9);
    panel->Close();
    engine.Frames(1);
    EXPECT_EQ(closed, 0) << "no closing before 3 s";
    engine.Seconds(0.2);
    ASSERT_TRUE(panel->data.closeButton->ActiveSelf());
    panel->data.closeButton->GetComponent<Button>()->Click();
    engine.Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(HouseAdsTest, TheRewardedCountDownEndsInTheRewardAfterFiveSeconds) {
    int finished = 0;
    ads.ShowRewarded(AdRequest{}, [&] { ++finished; });
    engine.Frames(1);
    HouseAdPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Countdown(*panel), "Reward in 5");
    engine.Seconds(2.0);
    EXPECT_EQ(Countdown(*panel), "Reward in 3");
    engine.Seconds(2.9);
    EXPECT_EQ(finished, 0);
    engine.Seconds(0.2);
    EXPECT_EQ(finished, 1);
    engine.Seconds(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(HouseAdsTest, TheBannerSaysWhenItIsNonPersonalised) {
    EXPECT_EQ(ads.BannerHeightInPixels(), 0.0f);
    ads.ShowBanner(AdRequestBuilder().AddExtra("npa", "1").Build(), AdSize::Banner(), AdPosition::Top);
    bool tagged = false;
    for (const TextLabel* label : engine->PersistentScene().Root().GetComponentsInChildren<TextLabel>()) {
        tagged = tagged || label->Text() == "Ad · non-personalised";
    }
    EXPECT_TRUE(tagged);
    EXPECT_GT(ads.BannerHeightInPixels(), 0.0f);
}

}  // namespace
}  // namespace rb
