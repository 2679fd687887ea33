/*
 * Shows the game's own adverts in answer to ad requests: a banner, and full-screen cards with a
 * count-down. Each showing gets a canvas of its own that outlives scene loads, and its content is
 * picked from the stored stage at that moment. Both full-screen kinds go through one builder, and
 * the caller's callback is set on the HouseAdPanel it returns. ShowBanner also records its height,
 * which BannerHeightInPixels converts for the current screen.
 */
#include "content/house_ads.hpp"

#include "content/art/art.hpp"
#include "content/menu_widgets.hpp"
#include "foundation/constants.hpp"
#include "online/house_ad_panel.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/canvas.hpp"

namespace rb {

namespace {

using menu::Place;

// The banner under everything that covers a scene; the full-screen ads over the transition covers.
constexpr int kBannerOrder = 700;
constexpr int kFullScreenOrder = 960;

// Holds bare pointers, so the texts must outlive the advert, as the string literals below do.
struct Advert {
    const char* picture;
    const char* headline;
    const char* line;
};

// Another stage than the one the player is on.
Advert AdvertFor() {
    if (PlayerPrefs::GetInt(Constants::PlayerPref_stage) == static_cast<int>(Stage::moon)) {
        return {art::kMarsBackdrop, "Mars is waiting", "Five times the moon's pull, and red dust on every pad."};
    }
    return {art::kMoonBackdrop, "Back to the moon", "Long glides, soft landings, craters to thread."};
}

// Only the value "1" under "npa" counts; a missing key or another value means a personalised
// request.
bool NonPersonalised(const AdRequest& request) {
    const auto it = request.extras.find("npa");
    return it != request.extras.end() && it->second == "1";
}

std::string AdTag(const AdRequest& request) { return NonPersonalised(request) ? "Ad · non-personalised" : "Ad"; }

// A scene change does not take the overlay away, so it has to be removed explicitly.
GameObject& Overlay(const std::string& name, int order) {
    GameObject& root = Scenes::Active().CreateObject(name);
    root.AddComponent<Canvas>().data.sortingOrder = order;
    Engine::Current().DontDestroyOnLoad(root);
    return root;
}

// A full-screen card with the advert, its tag and a count-down line; the panel runs the count-down.
HouseAdPanel& FullScreen(const std::string& name, const AdRequest& request, HouseAdPanel::Kind kind, float seconds) {
    GameObject& root = Overlay(name, kFullScreenOrder);
    menu::Fill(menu::Cover(root, "Shade"), Color{0.02f, 0.01f, 0.04f, 0.92f}, 0.0f);
    const Advert advert = AdvertFor();
    GameObject& card = menu::Box(root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1300.0f, 900.0f}});
    menu::Fill(card, Color{0.07f, 0.05f, 0.11f, 1.0f});
    menu::PictureFill(menu::Box(card, "Picture", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {500.0f, 500.0f}}),
                      advert.picture);
    menu::Label(menu::Box(card, "Headline", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 230.0f}, {1200.0f, 90.0f}}),
                advert.headline, 72.0f, TextAlignment::Center, true);
    menu::Label(menu::Box(card, "Line", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 165.0f}, {1200.0f, 60.0f}}), advert.line,
                40.0f, TextAlignment::Center, false, menu::kSoftText);
    menu::Label(menu::Box(card, "Tag", {{0.0f, 1.0f}, {0.0f, 1.0f}, {30.0f, -20.0f}, {420.0f, 50.0f}}), AdTag(request),
                32.0f, TextAlignment::Left, false, menu::kSoftText);
    TextLabel& countdown =
        menu::Label(menu::Box(card, "Countdown", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 70.0f}, {900.0f, 70.0f}}), "",
                    48.0f, TextAlignment::Center, true, menu::kAccent);
    HouseAdPanel& panel = root.AddComponent<HouseAdPanel>();
    panel.data.kind = kind;
    panel.data.seconds = seconds;
    panel.data.countdown = &countdown;
    // Only an interstitial gets a button to close it, in the same place as the count-down line.
    // The listener tests its Ref, since the panel may be gone when it is called.
    if (kind == HouseAdPanel::Kind::interstitial) {
        const Ref<HouseAdPanel> self(&panel);
        panel.data.closeButton =
            &menu::TextButton(card, "Close", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 70.0f}, {360.0f, 100.0f}}, "Close",
                              menu::kAccent,
                              [self] {
                                  if (self) self->Close();
                              })
                 .Object();
    }
    return panel;
}

}  // namespace

const char* AdvertPicture() { return AdvertFor().picture; }

void HouseAds::ShowBanner(const AdRequest& request, AdSize size, AdPosition position) {
    GameObject& root = Overlay("HouseBanner", kBannerOrder);
    // The request gives the size in points, while the rects below need canvas units.
    const Vec2 extent{static_cast<float>(size.width) * kCanvasUnitsPerPoint,
                      static_cast<float>(size.height) * kCanvasUnitsPerPoint};
    // Anchor and pivot share the same edge, so the offset of 0 puts the banner flush against it.
    // Any position other than Top means the bottom.
    const bool top = position == AdPosition::Top;
    GameObject& banner =
        menu::Box(root, "Banner", {{0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, {0.0f, 0.0f}, extent});
    menu::Fill(banner, menu::kCard, 12.0f);
    const Advert advert = AdvertFor();
    // A square with a margin of 8 above and below. In a banner 100 high it is 84 wide and ends at
    // 94; the texts start at 104 and stop 16 before the right end.
    menu::PictureFill(
        menu::Box(banner, "Picture", {{0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {extent.y - 16.0f, extent.y - 16.0f}}),
        advert.picture);
    menu::Label(menu::Box(banner, "Headline",
                          {{0.0f, 1.0f}, {0.0f, 1.0f}, {extent.y + 4.0f, -8.0f}, {extent.x - extent.y - 20.0f, 48.0f}}),
                advert.headline, 38.0f, TextAlignment::Left, true);
    menu::Label(menu::Box(banner, "Tag",
                          {{0.0f, 0.0f}, {0.0f, 0.0f}, {extent.y + 4.0f, 6.0f}, {extent.x - extent.y - 20.0f, 34.0f}}),
                AdTag(request), 30.0f, TextAlignment::Left, false, menu::kSoftText);
    bannerHeight = extent.y;
}

float HouseAds::BannerHeightInPixels() const {
    // Scales by screen pixels per canvas unit: a banner 100 high on a canvas of 1080 shown with
    // 540 pixels gives 50. Without a camera or a canvas height there is no ratio, and the height
    // comes back in canvas units.
    const Camera* camera = Camera::Main();
    const Rect screen = Canvas::ScreenRect();
    if (camera == nullptr || screen.height <= 0.0f) return bannerHeight;
    return bannerHeight * static_cast<float>(camera->PixelHeight()) / screen.height;
}

void HouseAds::ShowInterstitial(const AdRequest& request, std::function<void()> closed) {
    FullScreen("HouseInterstitial", request, HouseAdPanel::Kind::interstitial, kInterstitialSeconds).onDone =
        std::move(closed);
}

void HouseAds::ShowRewarded(const AdRequest& request, std::function<void()> finished) {
    FullScreen("HouseRewarded", request, HouseAdPanel::Kind::rewarded, kRewardedSeconds).onDone = std::move(finished);
}

}  // namespace rb
