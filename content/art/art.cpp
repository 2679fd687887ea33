#include "content/art/art.hpp"

#include <map>
#include <memory>
#include <utility>

#include "platform/core/engine.hpp"

namespace rb::art {

namespace {

std::vector<std::uint32_t> RememberedPixels(const std::string& path, const Artwork& artwork) {
    // Painting is a pure function of the code: one copy serves every run of the process.
    static std::map<std::string, std::shared_ptr<const std::vector<std::uint32_t>>> painted;
    auto it = painted.find(path);
    if (it == painted.end()) {
        Raster raster(artwork.area, artwork.pixelsPerUnit);
        artwork.paint(raster);
        it = painted.emplace(path, std::make_shared<const std::vector<std::uint32_t>>(std::move(raster).Finish())).first;
    }
    return *it->second;
}

}  // namespace

Picture MakePicture(const std::string& path, const Artwork& artwork) {
    Picture picture = Raster::Frame(artwork.area, artwork.pixelsPerUnit);
    picture.path = path;
    picture.opaque = artwork.opaque;
    picture.paint = [path, artwork] { return RememberedPixels(path, artwork); };
    return picture;
}

const Picture* MadeToMeasure(const std::string& path, const std::function<Artwork()>& artwork) {
    ResourceStore& store = Engine::Current().resources;
    if (!store.HasPicture(path)) store.AddPicture(MakePicture(path, artwork()));
    return store.LoadPicture(path);
}

void RegisterPictures(Engine& engine) {
    const std::pair<const char*, Artwork (*)()> pictures[] = {
        {kHull, RocketHull}, {kEngine, RocketEngine}, {kFoot, RocketFoot},
        {kPuff, Puff},           {kMeteorit, Meteorit},   {kBlackHole, BlackHole},
        {kMoonBackdrop, MoonBackdrop}, {kMarsBackdrop, MarsBackdrop}, {kHelpArrow, HelpArrow},
        {kTutorialMainEngine, TutorialMainEngine}, {kTutorialLeftThruster, TutorialLeftThruster},
        {kTutorialRightThruster, TutorialRightThruster}, {kTutorialLanding, TutorialLanding},
    };
    for (const auto& [path, artwork] : pictures) engine.resources.AddPicture(MakePicture(path, artwork()));
    RegisterMenuPictures(engine);
}

}  // namespace rb::art
