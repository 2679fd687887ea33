#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/services/ad_network.hpp"

namespace rb {

class MainLoopQueue;

// The one way into the advertising network: a banner at the top of the screen, an interstitial at
// every n-th scene change, and the shared rewarded video. Every request asks for non-personalised
// ads unless the player consented. The network reports its events on a thread of its own; every
// handler here hands its work to the main loop.
class AdMobController : public Behaviour<AdMobController> {
public:
    static Ref<AdMobController> Instance;

    // At the start of every scene change: counts it under "ACnt" and shows an interstitial once the
    // count reaches the remote setting "adIntervall".
    void TryToShowAd();
    void ShowInterstitial();
    // Shows the rewarded video, or says that none is ready.
    void ShowReward();
    // In screen pixels.
    float GetBannerHeight() const;

    // The request every load sends, read from the "Consent" preference at the time of the load.
    static AdRequest BuildRequest();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void LoadBanner();
    void LoadInterstitial();
    void LoadReward();
    // Handlers for the network's thread that run `work` on the main loop while this controller lives.
    std::function<void()> OnMainLoop(std::function<void(AdMobController&)> work);
    std::function<void(const std::string&)> OnMainLoopWithMessage(
        std::function<void(AdMobController&, const std::string&)> work);

    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    RewardedVideoAd* rewarded = nullptr;  // the network's, shared
    std::vector<int> rewardedSubscriptions;
    MainLoopQueue* mainLoop = nullptr;
};

}  // namespace rb
