/*
 * Builds pictures from artworks in two stages: the size is fixed at once, while the pixels wait in
 * a paint function that runs later. Fixed pictures are registered under their paths, each with its
 * paint function wrapped so that a baked file is tried before painting. Pictures made to measure
 * join the same store on their first request. Painting ahead hands the store paths, not artworks,
 * in the order the screens need them.
 */
#include "content/art/art.hpp"

#include <utility>

#include "content/art/baked_art.hpp"
#include "content/house_ads.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace rb::art {

Picture MakePicture(const std::string& path, const Artwork& artwork) {
    Picture picture = Raster::Frame(artwork.area, artwork.pixelsPerUnit);
    picture.path = path;
    picture.opaque = artwork.opaque;
    // The artwork is captured by value because painting can happen long after the call, when a
    // temporary such as the one from MadeToMeasure is gone.
    picture.paint = [artwork] { return Raster::Paint(artwork.area, artwork.pixelsPerUnit, artwork.paint); };
    return picture;
}

const Picture* MadeToMeasure(const std::string& path, const std::function<Artwork()>& artwork) {
    ResourceStore& store = Engine::Current().resources;
    // The path alone decides whether a picture exists, so it must differ wherever the artwork
    // does: a second size under the same path would get the first one's picture.
    if (!store.HasPicture(path)) store.AddPicture(MakePicture(path, artwork()));
    return store.LoadPicture(path);
}

std::vector<FixedPicture> FixedPictures() {
    std::vector<FixedPicture> pictures{
        {kHull, RocketHull()},
        {kEngine, RocketEngine()},
        {kFoot, RocketFoot()},
        {kPuff, Puff()},
        {kMeteorit, Meteorit()},
        {kBlackHole, BlackHole()},
        {kMoonBackdrop, MoonBackdrop()},
        {kMarsBackdrop, MarsBackdrop()},
        {kHelpArrow, HelpArrow()},
        {kTutorialMainEngine, TutorialMainEngine()},
        {kTutorialLeftThruster, TutorialLeftThruster()},
        {kTutorialRightThruster, TutorialRightThruster()},
        {kTutorialLanding, TutorialLanding()},
    };
    // The returned list lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (FixedPicture& icon : MenuPictures()) pictures.push_back(std::move(icon));
    return pictures;
}

void RegisterPictures(Engine& engine, const std::filesystem::path& bakedDir) {
    for (const FixedPicture& fixed : FixedPictures()) {
        Picture picture = MakePicture(fixed.path, fixed.artwork);
        // The plain painter is moved into the new function before that function replaces it, which
        // keeps it as the fallback. The main loop is held by reference and must outlive every
        // call.
        picture.paint = [paint = std::move(picture.paint), file = BakedPictureFile(bakedDir, fixed.path),
                         width = picture.width, height = picture.height, &queue = engine.mainLoop] {
            std::string error;
            if (auto pixels = ReadBakedPicture(file, width, height, error)) return std::move(*pixels);
            // The message is copied into the posted function, which may run after this local
            // string is gone.
            queue.Post([error] { Log::Error(error + "; the picture is painted anew"); });
            return paint();
        };
        engine.resources.AddPicture(std::move(picture));
    }
}

std::vector<std::uint32_t> WindowIconPixels(const std::filesystem::path& bakedDir, std::string& error) {
    if (auto pixels =
            ReadBakedPicture(BakedPictureFile(bakedDir, kWindowIcon), kWindowIconPixels, kWindowIconPixels, error)) {
        return std::move(*pixels);
    }
    return AppIconPixels(kWindowIconPixels);
}

void PaintPicturesAhead(Engine& engine, bool menuFirst) {
    // In the order they are first shown: the menu's, then the flight's.
    std::vector<std::string> paths;
    if (menuFirst) {
        paths.insert(paths.end(),
                     {kMenuBackdrop, AdvertPicture(), kIconSettings, kIconLeaderboard, kIconAchievements, kIconStar});
    }
    const int stage = engine.prefs.GetInt(Constants::PlayerPref_stage);
    // A stored stage outside the table, such as -1, adds no backdrop here.
    if (stage >= 0 && static_cast<std::size_t>(stage) < Constants::BackgroundSpritePaths.size()) {
        paths.emplace_back(Constants::BackgroundSpritePaths[static_cast<std::size_t>(stage)]);
    }
    paths.insert(paths.end(), {kHull, kEngine, kFoot, kPuff, kMeteorit, kBlackHole, kHelpArrow});
    // A first start has no preferences yet: its first visit to the game is the tutorial.
    if (menuFirst && engine.prefs.GetInt(Constants::PlayerPref_tutorial, 1) != 0) {
        paths.insert(paths.end(),
                     {kTutorialMainEngine, kTutorialLeftThruster, kTutorialRightThruster, kTutorialLanding});
    }
    engine.resources.PaintAhead(paths);
}

}  // namespace rb::art
