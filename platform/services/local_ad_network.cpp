/*
 * Plays an advertising network on this machine: a load is logged and answered according to the
 * mode, and a shown ad goes to the presenter if there is one. The ads share the network's one
 * worker, on which their events fire, while loads and shows are called on the main loop. An
 * interstitial or rewarded video does nothing on Show until a load has succeeded, and showing it
 * uses that load up.
 */
#include "platform/services/local_ad_network.hpp"

#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace rb {

namespace {

// Only the exact value "1" counts; a missing key or a value such as "true" means personalised.
bool NonPersonalised(const AdRequest& request) {
    const auto it = request.extras.find("npa");
    return it != request.extras.end() && it->second == "1";
}

// A phone stops the game while a full-screen advertisement covers it; here the presenter draws the
// advertisement over the running game, so the network holds the game until it has gone. `done`
// runs on the main loop.
std::function<void()> HoldingTheGame(std::function<void()> done) {
    // The hold starts when the callback is built, before the presenter is even called. Only
    // running the returned function ends it here, so a presenter that drops the callback leaves
    // the game held.
    Time::HoldGame();
    return [done = std::move(done)] {
        Time::ReleaseGame();
        done();
    };
}

}  // namespace

std::string LocalAdNetwork::DescribeLoad(const std::string& kind, const std::string& adUnitId,
                                         const AdRequest& request) {
    std::string line = "house ad network: load " + kind + " " + adUnitId + " (" +
                       (NonPersonalised(request) ? "non-personalised" : "personalised") + ")";
    for (const auto& [key, value] : request.extras) line += " " + key + "=" + value;
    return line;
}

void LocalAdNetwork::AnswerLoad(const std::string& kind, const std::string& adUnitId, const AdRequest& request,
                                AdEvent<>& onLoaded, AdEvent<const std::string&>& onFailed, std::atomic<bool>* loaded) {
    Log::Info(DescribeLoad(kind, adUnitId, request));
    const bool house = mode == Mode::house;
    // The task refers to the ad's own events and flag, so the ad has to stay alive until it has
    // run. The mode is passed as a copied bool.
    worker.Post([&onLoaded, &onFailed, loaded, house] {
        if (!house) {
            onFailed.Fire(kNoAdsMessage);
            return;
        }
        // Set before the event fires, so a handler that asks IsLoaded() gets true.
        if (loaded) *loaded = true;
        onLoaded.Fire();
    });
}

// A load or show is answered on the worker: loaded or failed to load, closed when the player is done.
class LocalAdNetwork::Banner : public BannerView {
public:
    Banner(LocalAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
        : network(network), adUnitId(std::move(adUnitId)), size(size), position(position) {}
    // Waits for posted answers while the events they refer to still exist; the base class destroys
    // those events after this body.
    ~Banner() override { network.worker.Flush(); }

    void LoadAd(const AdRequest& loaded) override {
        request = loaded;
        network.AnswerLoad("banner", adUnitId, request, OnAdLoaded, OnAdFailedToLoad, nullptr);
    }
    void Show() override {
        shown = true;
        if (HouseAdPresenter* presenter = network.Presenter()) presenter->ShowBanner(request, size, position);
    }
    float GetHeightInPixels() const override {
        if (!shown) return 0.0f;
        if (const HouseAdPresenter* presenter = network.Presenter()) return presenter->BannerHeightInPixels();
        // With no presenter there is no drawn banner to measure, so the requested height is the
        // answer: 50 for AdSize::Banner().
        return static_cast<float>(size.height);
    }

private:
    LocalAdNetwork& network;
    std::string adUnitId;
    AdSize size;
    AdPosition position;
    AdRequest request;
    bool shown = false;
};

class LocalAdNetwork::Interstitial : public InterstitialAd {
public:
    Interstitial(LocalAdNetwork& network, std::string adUnitId) : network(network), adUnitId(std::move(adUnitId)) {}
    ~Interstitial() override { network.worker.Flush(); }

    void LoadAd(const AdRequest& loadedRequest) override {
        request = loadedRequest;
        network.AnswerLoad("interstitial", adUnitId, request, OnAdLoaded, OnAdFailedToLoad, &loaded);
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        // Tests and clears the flag in one step, so one load allows one show; another Show()
        // returns without any event until the next load succeeds.
        if (!loaded.exchange(false)) return;
        // The presenter calls this on the main loop; posting it makes OnAdClosed fire on the
        // worker like the other events.
        auto closed = [this] { network.worker.Post([this] { OnAdClosed.Fire(); }); };
        if (HouseAdPresenter* presenter = network.Presenter()) {
            presenter->ShowInterstitial(request, HoldingTheGame(closed));
        } else {
            // Nothing covers the game here, so it is not held.
            closed();
        }
    }

private:
    LocalAdNetwork& network;
    std::string adUnitId;
    AdRequest request;
    // Atomic because the worker sets it while the main loop reads and clears it.
    std::atomic<bool> loaded{false};
};

class LocalAdNetwork::Rewarded : public RewardedVideoAd {
public:
    explicit Rewarded(LocalAdNetwork& network) : network(network) {}

    void LoadAd(const AdRequest& loadedRequest, const std::string& adUnitId) override {
        request = loadedRequest;
        network.AnswerLoad("rewarded video", adUnitId, request, OnAdLoaded, OnAdFailedToLoad, &loaded);
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (!loaded.exchange(false)) return;
        auto finished = [this] {
            network.worker.Post([this] {
                // One task fires both, reward first, so a handler of the closing already finds the
                // reward given.
                OnAdRewarded.Fire();
                OnAdClosed.Fire();
            });
        };
        if (HouseAdPresenter* presenter = network.Presenter()) {
            presenter->ShowRewarded(request, HoldingTheGame(finished));
        } else {
            finished();
        }
    }

private:
    LocalAdNetwork& network;
    AdRequest request;
    std::atomic<bool> loaded{false};
};

// Rewarded only stores the reference: the worker is constructed after it, so its constructor must
// not post anything.
LocalAdNetwork::LocalAdNetwork(Mode mode) : mode(mode), rewarded(std::make_unique<Rewarded>(*this)) {}

// Rewarded has no flush of its own, so its pending events are waited for here, while it still
// exists.
LocalAdNetwork::~LocalAdNetwork() { worker.Flush(); }

void LocalAdNetwork::Initialize(const std::string& appId) {
    Log::Info("house ad network: started for " + appId + (mode == Mode::house ? " with house ads" : " without ads"));
}

std::unique_ptr<BannerView> LocalAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
    // The banner keeps a reference to this network and flushes its worker on destruction, so it
    // must be destroyed before the network. The same holds for an interstitial.
    return std::make_unique<Banner>(*this, adUnitId, size, position);
}

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    return std::make_unique<Interstitial>(*this, adUnitId);
}

RewardedVideoAd& LocalAdNetwork::RewardedVideo() { return *rewarded; }

}  // namespace rb
