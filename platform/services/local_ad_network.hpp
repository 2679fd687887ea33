#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/ad_network.hpp"
#include "platform/services/worker_thread.hpp"

namespace rb {

// Draws the house advertisements of the local network; the game provides it. Called on the main
// loop, and calls its callbacks on the main loop.
class HouseAdPresenter {
public:
    virtual ~HouseAdPresenter() = default;
    virtual void ShowBanner(const AdRequest& request, AdSize size, AdPosition position) = 0;
    // In screen pixels; 0 while no banner is shown.
    virtual float BannerHeightInPixels() const = 0;
    // `closed` once the player has closed it (closing is offered after 3 s).
    virtual void ShowInterstitial(const AdRequest& request, std::function<void()> closed) = 0;
    // A 5 s count-down; `finished` when it has run out.
    virtual void ShowRewarded(const AdRequest& request, std::function<void()> finished) = 0;
};

// An advertising network on this machine that never goes to a network: with `house` its ads are
// the game's own, drawn by the presenter; with `none` every load fails with a message. Like a real
// network it reports every event on a thread of its own. Without a presenter an ad that is shown
// counts as seen to its end at once; while the presenter shows a full-screen ad the game is held
// (Time::HoldGame), as a phone stops an app under one. Every load is written to the log with its extras.
class LocalAdNetwork : public AdNetwork {
public:
    enum class Mode { house, none };

    explicit LocalAdNetwork(Mode mode);
    ~LocalAdNetwork() override;

    void Initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardedVideo() override;

    // Main loop only.
    void SetPresenter(std::shared_ptr<HouseAdPresenter> presenter) { housePresenter = std::move(presenter); }
    HouseAdPresenter* Presenter() const { return housePresenter.get(); }
    Mode GetMode() const { return mode; }
    // Blocks until every event asked for so far has been fired (tests).
    void Flush() { worker.Flush(); }
    WorkerThread& Worker() { return worker; }

    // The log line of a load: which ad, and whether the request asks for non-personalised ads.
    static std::string DescribeLoad(const std::string& kind, const std::string& adUnitId, const AdRequest& request);
    // The message of a failed load while the network has no ads.
    static constexpr const char* kNoAdsMessage = "no ads: the deployment settings choose none";

private:
    class Banner;
    class Interstitial;
    class Rewarded;

    // Logs the load of one ad and answers it on the worker: loaded (setting `loaded`, where the ad
    // keeps such a flag) while the network has house ads, failed while it has none.
    void AnswerLoad(const std::string& kind, const std::string& adUnitId, const AdRequest& request, AdEvent<>& onLoaded,
                    AdEvent<const std::string&>& onFailed, std::atomic<bool>* loaded);

    Mode mode;
    std::shared_ptr<HouseAdPresenter> housePresenter;
    std::unique_ptr<Rewarded> rewarded;
    // Last: destroyed first, so no event fires into a half-destroyed network.
    WorkerThread worker;
};

}  // namespace rb
