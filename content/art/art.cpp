#include "content/art/art.hpp"

#include <utility>

#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"

namespace rb::art {

Picture MakePicture(const std::string& path, const Artwork& artwork) {
    Picture picture = Raster::Frame(artwork.area, artwork.pixelsPerUnit);
    picture.path = path;
    picture.opaque = artwork.opaque;
    picture.paint = [artwork] { return Raster::Paint(artwork.area, artwork.pixelsPerUnit, artwork.paint); };
    return picture;
}

const Picture* MadeToMeasure(const std::string& path, const std::function<Artwork()>& artwork) {
    ResourceStore& store = Engine::Current().resources;
    if (!store.HasPicture(path)) store.AddPicture(MakePicture(path, artwork()));
    return store.LoadPicture(path);
}

void RegisterPictures(Engine& engine) {
    const std::pair<const char*, Artwork (*)()> pictures[] = {
        {kHull, RocketHull},
        {kEngine, RocketEngine},
        {kFoot, RocketFoot},
        {kPuff, Puff},
        {kMeteorit, Meteorit},
        {kBlackHole, BlackHole},
        {kMoonBackdrop, MoonBackdrop},
        {kMarsBackdrop, MarsBackdrop},
        {kHelpArrow, HelpArrow},
        {kTutorialMainEngine, TutorialMainEngine},
        {kTutorialLeftThruster, TutorialLeftThruster},
        {kTutorialRightThruster, TutorialRightThruster},
        {kTutorialLanding, TutorialLanding},
    };
    for (const auto& [path, artwork] : pictures) engine.resources.AddPicture(MakePicture(path, artwork()));
    RegisterMenuPictures(engine);
}

void PaintFlightPicturesAhead(Engine& engine, bool tutorialMayShow) {
    std::vector<std::string> paths{kHull, kEngine, kFoot, kPuff, kMeteorit, kBlackHole, kHelpArrow};
    const int stage = engine.prefs.GetInt(Constants::PlayerPref_stage);
    if (stage >= 0 && static_cast<std::size_t>(stage) < Constants::BackgroundSpritePaths.size()) {
        paths.emplace_back(Constants::BackgroundSpritePaths[static_cast<std::size_t>(stage)]);
    }
    // A first start has no preferences yet: its first visit to the game is the tutorial.
    if (tutorialMayShow && engine.prefs.GetInt(Constants::PlayerPref_tutorial, 1) != 0) {
        paths.insert(paths.end(),
                     {kTutorialMainEngine, kTutorialLeftThruster, kTutorialRightThruster, kTutorialLanding});
    }
    engine.resources.PaintAhead(paths);
}

}  // namespace rb::art
