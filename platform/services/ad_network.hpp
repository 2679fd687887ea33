#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rb {

// An event of an advertising network with any number of subscribers. The network fires it on a
// thread of its own: a handler must hand what changes game state to the main loop.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Safe on any thread; the id ends the subscription.
    int Subscribe(Handler handler) {
        const std::lock_guard lock(mutex);
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    void Unsubscribe(int id) {
        const std::lock_guard lock(mutex);
        std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
    }
    // Calls every handler subscribed when the event fires, in subscription order.
    void Fire(Args... args) {
        std::vector<std::pair<int, Handler>> now;
        {
            const std::lock_guard lock(mutex);
            now = handlers;
        }
        for (auto& [id, handler] : now) handler(args...);
    }

private:
    std::mutex mutex;
    std::vector<std::pair<int, Handler>> handlers;
    int lastId = 0;
};

// An ad request: the extras are key/value pairs the network reads ("npa" = "1" asks for
// non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddExtra(const std::string& key, const std::string& value) {
        request.extras[key] = value;
        return *this;
    }
    AdRequest Build() const { return request; }

private:
    AdRequest request;
};

// In density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    // In screen pixels; 0 while nothing is shown.
    virtual float GetHeightInPixels() const = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;  // the network's message
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdClosed;
};

// The network's one rewarded video, shared by everyone who uses it.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdRewarded;
    AdEvent<> OnAdClosed;
};

// The advertising network. Calls are made on the main loop; its events come on another thread.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardedVideoAd& RewardedVideo() = 0;
};

}  // namespace rb
