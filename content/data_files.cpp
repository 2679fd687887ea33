#include "content/data_files.hpp"

#include "foundation/constants.hpp"
#include "platform/input/controls.hpp"
#include "platform/services/local_analytics_services.hpp"
#include "platform/services/local_games_service.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/storage/window_place.hpp"

namespace rb {

std::vector<std::string> GameDataFiles() {
    return {Constants::PathMoon,
            Constants::PathSpace,
            Constants::PathMars,
            Constants::PathSaturn,
            kPreferencesFileName,
            LocalGamesService::kProfileFileName,
            LocalGamesService::kStateFileName,
            LocalAnalyticsServices::kEventFileName,
            LocalAnalyticsServices::kFetchedFileName,
            kWindowPlaceFileName,
            Controls::kFileName};
}

}  // namespace rb
