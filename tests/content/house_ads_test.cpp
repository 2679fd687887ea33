/*
 * Shows the house adverts on a test engine and checks them through the scene's objects, the
 * callbacks and the draw list. The full-screen kinds are looked up as a HouseAdPanel in the active
 * or the persistent scene, the banner by its path in the persistent scene. The tests step the
 * engine by frames and seconds to stand just before and just after a count-down ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/house_ads.hpp"
#include "online/house_ad_panel.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdPanel* Panel() {
        // Both scenes are searched, so the tests do not depend on which of the two holds the
        // panel.
        for (Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()}) {
            const auto panels = scene->Root().GetComponentsInChildren<HouseAdPanel>();
            if (!panels.empty()) return panels.front();
        }
        // Null is an expected answer too: the tests use it to see that the panel is gone after
        // closing.
        return nullptr;
    }
    static std::string Countdown(HouseAdPanel& panel) { return panel.data.countdown->Text(); }

    test::TempDir dir;
    // The engine works in the folder above it and the adverts are declared last. Members are
    // destroyed in reverse order, so the adverts go first and the folder goes after the engine.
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
    // Close is called directly, past the hidden button, so the panel itself has to refuse it while
    // the count-down runs.
    panel->Close();
    engine.Seconds(2.9);
    panel->Close();
    engine.Frames(1);
    EXPECT_EQ(closed, 0) << "no closing before 3 s";
    // 2.9 s and 0.2 s make 3.1 s, just past the limit, and the button is now active.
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
    // 2.0 s and 2.9 s make 4.9 s, so the reward must still be out; the next 0.2 s carry it past 5
    // s.
    engine.Seconds(2.9);
    EXPECT_EQ(finished, 0);
    engine.Seconds(0.2);
    EXPECT_EQ(finished, 1);
    // A further second shows that the reward is given once and not again on later frames.
    engine.Seconds(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(HouseAdsTest, TheBannerSaysWhenItIsNonPersonalised) {
    // The height is 0 until a banner is shown, and above 0 straight after ShowBanner, without a
    // frame in between.
    EXPECT_EQ(ads.BannerHeightInPixels(), 0.0f);
    ads.ShowBanner(AdRequestBuilder().AddExtra("npa", "1").Build(), AdSize::Banner(), AdPosition::Top);
    bool tagged = false;
    for (const TextLabel* label : engine->PersistentScene().Root().GetComponentsInChildren<TextLabel>()) {
        tagged = tagged || label->Text() == "Ad · non-personalised";
    }
    EXPECT_TRUE(tagged);
    EXPECT_GT(ads.BannerHeightInPixels(), 0.0f);
}

// The headline and the tag under it read as one column, starting right of the picture, all inside
// the banner, at the top or the bottom of the screen.
TEST_F(HouseAdsTest, TheBannersTextsStandInOneColumnBesideItsPicture) {
    for (const AdPosition position : {AdPosition::Top, AdPosition::Bottom}) {
        ads.ShowBanner(AdRequest{}, AdSize::Banner(), position);
        const GameObject* banner = engine->PersistentScene().Root().Find("HouseBanner/Banner");
        ASSERT_NE(banner, nullptr);
        const auto rect = [&](const char* part) {
            return banner->Find(part)->GetComponent<RectTransform>()->CanvasRect();
        };
        const Rect whole = banner->GetComponent<RectTransform>()->CanvasRect();
        const Rect picture = rect("Picture");
        const Rect headline = rect("Headline");
        const Rect tag = rect("Tag");
        EXPECT_EQ(tag.x, headline.x) << "one left edge";
        EXPECT_GT(headline.x, picture.Max().x + 4.0f) << "clear of the picture";
        EXPECT_GT(tag.Max().y, whole.y) << "the tag is on the banner";
        // Heights grow upwards, so the tag's upper edge may reach at most 1 unit above the
        // headline's lower edge.
        EXPECT_LT(tag.Max().y, headline.y + 1.0f) << "under the headline";
        EXPECT_LE(headline.Max().x, whole.Max().x);
        // Comparing two truths checks both directions: the banner touches the upper edge at Top
        // and must not touch it at Bottom. The next line does the same for the lower edge.
        EXPECT_EQ(whole.Max().y == Canvas::ScreenRect().height, position == AdPosition::Top);
        EXPECT_EQ(whole.y == 0.0f, position == AdPosition::Bottom);
        // The banner is removed and a frame run, so that the next round's Find does not meet this
        // round's banner.
        Destroy(*engine->PersistentScene().Root().Find("HouseBanner"));
        engine.Frames(1);
    }
}

// On the full-screen card the advert's headline and the count-down stand out in bold; the line
// under the headline and the tag are plain, as small print is.
TEST_F(HouseAdsTest, TheFullScreenAdsHeadlineAndCountDownStandOutInBold) {
    ads.ShowInterstitial(AdRequestBuilder().AddExtra("npa", "1").Build(), [] {});
    engine.Frames(1);
    HouseAdPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    DrawList list;
    CollectDrawList(*engine, list);
    const struct {
        const char* part;
        bool bold;
    } parts[] = {{"Headline", true}, {"Line", false}, {"Tag", false}, {"Countdown", true}};
    for (const auto& part : parts) {
        const GameObject* place = panel->Object().Find(std::string("Card/") + part.part);
        ASSERT_NE(place, nullptr) << part.part;
        const std::string text = place->GetComponentInChildren<TextLabel>()->Text();
        // A command need not carry a text, so that is tested first. The first command with an
        // equal text is taken, so parts with the same wording could not be told apart here.
        const auto drawn = std::find_if(list.commands.begin(), list.commands.end(),
                                        [&](const DrawCommand& c) { return c.text && c.text->text == text; });
        ASSERT_NE(drawn, list.commands.end()) << part.part << ": " << text;
        EXPECT_EQ(drawn->text->bold, part.bold) << part.part;
    }
}

}  // namespace
}  // namespace rb
