/*
 * Gathers the file names from the constants of the code that owns them, so a file renamed there is
 * followed here without an edit. Fixed names come first, then the flight recorder's paths: the
 * last flight and a best flight for each level of each stage.
 */
#include "content/data_files.hpp"

#include "flight/flight_recorder.hpp"
#include "foundation/constants.hpp"
#include "foundation/stage.hpp"
#include "platform/backend/sdl/first_picture.hpp"
#include "platform/input/controls.hpp"
#include "platform/services/local_analytics_services.hpp"
#include "platform/services/local_games_service.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/storage/window_place.hpp"

namespace rb {

std::vector<std::string> GameDataFiles() {
    std::vector<std::string> files{Constants::PathMoon,
                                   Constants::PathSpace,
                                   Constants::PathMars,
                                   Constants::PathSaturn,
                                   kPreferencesFileName,
                                   LocalGamesService::kProfileFileName,
                                   LocalGamesService::kStateFileName,
                                   LocalAnalyticsServices::kEventFileName,
                                   LocalAnalyticsServices::kFetchedFileName,
                                   kWindowPlaceFileName,
                                   kFirstPictureFileName,
                                   Controls::kFileName};
    // The empty directory keeps the recorder's paths relative, like the other names in the list.
    files.push_back(FlightRecorder::LastPath({}).string());
    // Stages and levels both count from 0, so this adds kStageCount times LevelsPerStage entries.
    for (int stage = 0; stage < kStageCount; ++stage) {
        for (int level = 0; level < static_cast<int>(Constants::LevelsPerStage); ++level) {
            files.push_back(FlightRecorder::BestPath({}, static_cast<Stage>(stage), level).string());
        }
    }
    return files;
}

}  // namespace rb
