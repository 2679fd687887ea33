#pragma once

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/services/ad_network.hpp"
#include "platform/services/analytics_services.hpp"
#include "platform/services/games_service.hpp"

namespace rb {

// The online services the running game talks to, one client per service, installed when the game
// starts: the local implementations, or real clients later. The game's controllers reach the
// services only through these interfaces; a service that is not installed reads as nullptr.
class OnlineServices : public EngineSystem {
public:
    static OnlineServices& Of(Engine& engine) { return engine.System<OnlineServices>(); }
    static OnlineServices& Current() { return Of(Engine::Current()); }

    GamesService* Games() const { return games.get(); }
    AdNetwork* Ads() const { return ads.get(); }
    ServicesPlatform* Platform() const { return platform.get(); }
    AnalyticsService* Analytics() const { return analytics.get(); }
    RemoteSettingsService* RemoteSettings() const { return remoteSettings.get(); }

    void SetGames(std::shared_ptr<GamesService> service) { games = std::move(service); }
    void SetAds(std::shared_ptr<AdNetwork> network) { ads = std::move(network); }
    void SetPlatform(std::shared_ptr<ServicesPlatform> service) { platform = std::move(service); }
    void SetAnalytics(std::shared_ptr<AnalyticsService> service) { analytics = std::move(service); }
    void SetRemoteSettings(std::shared_ptr<RemoteSettingsService> service) { remoteSettings = std::move(service); }

private:
    std::shared_ptr<GamesService> games;
    std::shared_ptr<AdNetwork> ads;
    std::shared_ptr<ServicesPlatform> platform;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<RemoteSettingsService> remoteSettings;
};

}  // namespace rb
