/*
 * Creates the local games, ad and analytics services, registers them with the engine's
 * OnlineServices, and puts the online controllers on an object. InstallLocalServices hands the
 * games and ad services back as shared pointers as well, so the caller works with the very objects
 * that were registered.
 */
#include "online/local_services.hpp"

#include <memory>

#include "foundation/deployment_settings.hpp"
#include "online/achievement_controller.hpp"
#include "online/ad_mob_controller.hpp"
#include "online/autopilot_rows.hpp"
#include "online/firebase_controller.hpp"
#include "online/google_play_games_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/local_ad_network.hpp"
#include "platform/services/local_analytics_services.hpp"
#include "platform/services/local_games_service.hpp"
#include "platform/services/online_services.hpp"
#include "platform/storage/data_dir.hpp"

namespace rb {

namespace {

// The match is exact and case-sensitive: "House" is not "house", so it logs the error and gives no
// ads. Only "none" turns ads off without an error line.
LocalAdNetwork::Mode AdMode() {
    const std::string& choice = DeploymentSettings::Game().Get("AdNetwork");
    if (choice == "house") return LocalAdNetwork::Mode::house;
    if (choice != "none") {
        Log::Error("the deployment setting \"AdNetwork\" is \"" + choice +
                   "\", not \"house\" or \"none\"; no ads are shown");
    }
    return LocalAdNetwork::Mode::none;
}

}  // namespace

LocalServices InstallLocalServices(Engine& engine) {
    OnlineServices& services = OnlineServices::Of(engine);
    LocalServices local{std::make_shared<LocalGamesService>(engine.DataDir(), engine.mainLoop, engine.files,
                                                            AutopilotRows::Read(AutopilotRows::DefaultFile())),
                        std::make_shared<LocalAdNetwork>(AdMode())};
    services.SetGames(local.games);
    services.SetAds(local.ads);
    // One object fills three roles: platform, analytics and remote settings. Whatever state it
    // keeps is therefore common to all three, and replacing it for one role leaves the other two
    // on the old object.
    auto analytics = std::make_shared<LocalAnalyticsServices>(
        engine.DataDir(), AssetDir() / "settings" / "remote_settings.json", engine.mainLoop);
    services.SetPlatform(analytics);
    services.SetAnalytics(analytics);
    services.SetRemoteSettings(analytics);
    return local;
}

void AddOnlineControllers(GameObject& object) {
    object.AddComponent<FirebaseController>();
    object.AddComponent<GooglePlayGamesController>();
    object.AddComponent<AchievementController>();
    object.AddComponent<AdMobController>();
}

}  // namespace rb
