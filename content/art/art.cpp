#include "content/art/art.hpp"

#include <utility>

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

}  // namespace rb::art
