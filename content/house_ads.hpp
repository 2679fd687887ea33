#pragma once

#include "platform/services/local_ad_network.hpp"

namespace rb {

// The house advertisements of the local network, drawn by the game: a picture of another stage
// with a line about it. A banner of 320 x 50 at the top of the screen (two canvas units to the
// point, so 640 x 100 canvas units), a full-screen interstitial that can be closed after 3 s, and a
// rewarded video as a 5 s count-down. A request for non-personalised ads says so on the ad. They
// live across scene changes until they are closed (the banner for good).
// The picture of the advert for a player on the stage in the preferences: another stage's backdrop.
const char* AdvertPicture();

class HouseAds : public HouseAdPresenter {
public:
    static constexpr float kCanvasUnitsPerPoint = 2.0f;
    static constexpr float kInterstitialSeconds = 3.0f;
    static constexpr float kRewardedSeconds = 5.0f;

    void ShowBanner(const AdRequest& request, AdSize size, AdPosition position) override;
    float BannerHeightInPixels() const override;
    void ShowInterstitial(const AdRequest& request, std::function<void()> closed) override;
    void ShowRewarded(const AdRequest& request, std::function<void()> finished) override;

private:
    float bannerHeight = 0.0f;  // canvas units; 0 while none is shown
};

}  // namespace rb
