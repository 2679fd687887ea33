/*
 * Loads and shows three kinds of ads: a banner, an interstitial and a rewarded video. OnStart
 * creates them, subscribes to their events and makes the first requests, so the load methods must
 * not run before it. Event handlers only post work to the engine's main loop, where the controller
 * is looked up again before it is used. TryToShowAd keeps its count in the preferences, so the
 * spacing between interstitials carries over from one run to the next.
 */
#include "online/ad_mob_controller.hpp"

#include <algorithm>

#include "foundation/constants.hpp"
#include "online/firebase_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/online_services.hpp"
#include "platform/storage/preferences.hpp"
#include "ui/game/toast.hpp"

namespace rb {

namespace {

constexpr const char* kFailedToLoad = "HandleFailedToReceiveAd event received with message: ";
// What the interval is without the remote settings table.
constexpr int kDefaultAdInterval = 8;

}  // namespace

Ref<AdMobController> AdMobController::Instance;

void AdMobController::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
    Engine::Current().DontDestroyOnLoad(Object());
}

// Wraps `work` in a handler that may be called from another thread. The handler holds its own
// copies of the queue pointer, the Ref and the work, so it reads no member of the controller when
// it fires. The queue pointer is copied here, so `mainLoop` must be set before this is called.
std::function<void()> AdMobController::OnMainLoop(std::function<void(AdMobController&)> work) {
    return [self = Ref<AdMobController>(this), queue = mainLoop, work = std::move(work)] {
        // On the network's thread: nothing but the hand-over.
        queue->Post([self, work] {
            // Resolved only when the main loop runs the job: the controller may be destroyed
            // between the post and this point, and then the work is dropped.
            if (AdMobController* controller = self.Get()) work(*controller);
        });
    };
}

std::function<void(const std::string&)> AdMobController::OnMainLoopWithMessage(
    std::function<void(AdMobController&, const std::string&)> work) {
    return [self = Ref<AdMobController>(this), queue = mainLoop, work = std::move(work)](const std::string& message) {
        // The message is captured by value, since the caller's string may be gone by the time the
        // job runs.
        queue->Post([self, work, message] {
            if (AdMobController* controller = self.Get()) work(*controller, message);
        });
    };
}

void AdMobController::OnStart() {
    AdNetwork* network = OnlineServices::Current().Ads();
    // Leaving here keeps the ad pointers null, which ShowInterstitial, ShowReward and
    // GetBannerHeight each check for.
    if (network == nullptr) {
        Log::Error("no advertising network is installed");
        return;
    }
    mainLoop = &Engine::Current().mainLoop;
    network->Initialize(Constants::AdMob_AppId());
    bannerView = network->CreateBanner(Constants::AdMob_Banner(), AdSize::Banner(), AdPosition::Top);
    interstitial = network->CreateInterstitial(Constants::AdMob_Interstitial());
    // A pointer to the network's own video, not owned here, so its subscriptions have to be
    // removed by hand in OnDestroy.
    rewarded = &network->RewardedVideo();

    using Self = AdMobController;
    const auto failed = [](Self&, const std::string& message) { Log::Info(kFailedToLoad + message); };
    // The banner is shown from its loaded event, so a failed request leaves only a log line.
    bannerView->OnAdLoaded.Subscribe(OnMainLoop([](Self& self) {
        self.bannerView->Show();
        Log::Info("ShowBanner");
    }));
    bannerView->OnAdFailedToLoad.Subscribe(OnMainLoopWithMessage(failed));
    interstitial->OnAdFailedToLoad.Subscribe(OnMainLoopWithMessage(failed));
    interstitial->OnAdLoaded.Subscribe(OnMainLoop([](Self&) { Log::Info("interstitial loaded"); }));
    interstitial->OnAdClosed.Subscribe(OnMainLoop([](Self& self) {
        Log::Info("interstitial closed");
        self.LoadInterstitial();
    }));
    // The order matters: OnDestroy removes these by index, 0 for failed, 1 for rewarded, 2 for
    // loaded and 3 for closed.
    rewardedSubscriptions = {
        rewarded->OnAdFailedToLoad.Subscribe(OnMainLoopWithMessage(failed)),
        rewarded->OnAdRewarded.Subscribe(OnMainLoop([](Self&) { Log::Info("reward finished"); })),
        rewarded->OnAdLoaded.Subscribe(OnMainLoop([](Self&) { Log::Info("reward loaded"); })),
        rewarded->OnAdClosed.Subscribe(OnMainLoop([](Self& self) {
            Log::Info("reward closed");
            self.LoadReward();
        })),
    };

    // Requested after all subscriptions are in place, so even an event raised at once finds its
    // handler.
    LoadBanner();
    LoadInterstitial();
    LoadReward();
    Log::Info("ads requested: banner, interstitial and rewarded video");
}

void AdMobController::OnDestroy() {
    // Null when OnStart found no network or never ran; then there are no subscriptions to remove.
    if (rewarded != nullptr) {
        // Only the shared video outlives this controller; the banner and the interstitial go with it.
        if (OnlineServices::Current().Ads() != nullptr) {
            auto& events = *rewarded;
            events.OnAdFailedToLoad.Unsubscribe(rewardedSubscriptions[0]);
            events.OnAdRewarded.Unsubscribe(rewardedSubscriptions[1]);
            events.OnAdLoaded.Unsubscribe(rewardedSubscriptions[2]);
            events.OnAdClosed.Unsubscribe(rewardedSubscriptions[3]);
        }
    }
    bannerView.reset();
    interstitial.reset();
}

AdRequest AdMobController::BuildRequest() {
    AdRequestBuilder builder;
    // Only a stored 1 counts as consent; any other value, or no stored value, asks for
    // non-personalised ads through "npa". The preference is read for each request, so a changed
    // choice applies from the next load.
    if (PlayerPrefs::GetInt(Constants::PlayerPref_consent) != 1) builder.AddExtra("npa", "1");
    return builder.Build();
}

void AdMobController::LoadBanner() {
    bannerView->LoadAd(BuildRequest());
    Log::Info("LoadBanner" + std::to_string(PlayerPrefs::GetInt(Constants::PlayerPref_consent)));
}

void AdMobController::LoadInterstitial() {
    interstitial->LoadAd(BuildRequest());
    Log::Info("LoadInterstitial" + std::to_string(PlayerPrefs::GetInt(Constants::PlayerPref_consent)));
}

// The rewarded video takes its unit id with each request, while the other two got theirs when they
// were created.
void AdMobController::LoadReward() { rewarded->LoadAd(BuildRequest(), Constants::AdMob_Reward()); }

// Counts one call and shows an interstitial when the count reaches the interval. With an interval
// of 8 and a stored 0, seven calls store 1 to 7, and the eighth tries to show the ad and stores 0.
void AdMobController::TryToShowAd() {
    int count = PlayerPrefs::GetInt(Constants::PlayerPref_adCounter, 0);
    Log::Info("preRemote");
    const FirebaseController* remote = FirebaseController::Instance.Get();
    const int interval =
        remote != nullptr ? remote->RemoteInt(Constants::Remote_AdIntervall, kDefaultAdInterval) : kDefaultAdInterval;
    // The count runs from 0 to the interval; anything else came from a damaged or edited file
    // (2147483647 would overflow, a negative count would hold the ads back for years).
    if (count < 0 || count >= interval) {
        // The upper bound is one below the interval, so the step that follows lands exactly on it.
        // A stored 6 with an interval of 5 settles at 4, and this same call shows the ad; a
        // negative count starts again from 0.
        const int settled = std::clamp(count, 0, interval - 1);
        Log::Warning("the preference \"ACnt\" holds " + std::to_string(count) + ", outside 0.." +
                     std::to_string(interval - 1) + "; counting on from " + std::to_string(settled));
        count = settled;
    }
    ++count;
    if (count >= interval) {
        Log::Info("showAd");
        ShowInterstitial();
        // Restarts even if no interstitial was ready, so the next attempt comes a full interval
        // later.
        count = 0;
    }
    Log::Info(std::to_string(count));
    PlayerPrefs::SetInt(Constants::PlayerPref_adCounter, count);
    PlayerPrefs::Save();
}

void AdMobController::ShowInterstitial() {
    // Does nothing when there is no interstitial or it has not finished loading; the caller is not
    // told.
    if (!interstitial || !interstitial->IsLoaded()) return;
    interstitial->Show();
    LoadInterstitial();
    Log::Info("ShowInterstitial");
}

void AdMobController::ShowReward() {
    // Unlike the interstitial, a missing video is reported to the player with a toast.
    if (rewarded != nullptr && rewarded->IsLoaded()) {
        rewarded->Show();
        return;
    }
    Toast::ShowMessage("Could not show a rewarded video", Toast::Position::bottom, 2.0f);
}

// Gives 0 while no banner exists, so callers need no check of their own.
float AdMobController::GetBannerHeight() const { return bannerView ? bannerView->GetHeightInPixels() : 0.0f; }

}  // namespace rb
