#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/raster.hpp"

namespace rb {

class Engine;

// The game's pictures, painted by code.
namespace art {

inline constexpr const char* kHull = "Rocket/Hull";
inline constexpr const char* kEngine = "Rocket/Engine";
inline constexpr const char* kFoot = "Rocket/Foot";  // the right foot; the left one is mirrored
inline constexpr const char* kPuff = "Particles/Puff";
inline constexpr const char* kMeteorit = "Meteorit";
inline constexpr const char* kBlackHole = "BlackHole";  // for a hole of radius 1
inline constexpr const char* kMoonBackdrop = "Backgrounds/Moon";
inline constexpr const char* kMarsBackdrop = "Backgrounds/Mars";
// The backdrop behind the main menu, whatever the stage.
inline constexpr const char* kMenuBackdrop = kMoonBackdrop;
inline constexpr const char* kHelpArrow = "Interface/HelpArrow";  // points along -x
inline constexpr const char* kTutorialMainEngine = "Tutorial/MainEngine";
inline constexpr const char* kTutorialLeftThruster = "Tutorial/LeftThruster";
inline constexpr const char* kTutorialRightThruster = "Tutorial/RightThruster";
inline constexpr const char* kTutorialLanding = "Tutorial/Landing";

// The menu's icons: white shapes, two units across, for images to tint.
inline constexpr const char* kIconSettings = "Menu/Settings";
inline constexpr const char* kIconSoundOn = "Menu/SoundOn";
inline constexpr const char* kIconSoundOff = "Menu/SoundOff";
inline constexpr const char* kIconLeaderboard = "Menu/Leaderboard";
inline constexpr const char* kIconAchievements = "Menu/Achievements";
inline constexpr const char* kIconStar = "Menu/Star";
inline constexpr const char* kIconLeft = "Menu/Left";
inline constexpr const char* kIconRight = "Menu/Right";
inline constexpr const char* kIconClose = "Menu/Close";
inline constexpr const char* kIconLock = "Menu/Lock";
inline constexpr const char* kIconRefresh = "Menu/Refresh";
inline constexpr const char* kIconZoom = "Menu/Zoom";
inline constexpr const char* kIconSpinner = "Menu/Spinner";

// The size of the backdrop pictures, world units.
inline constexpr float kBackdropWidth = 60.0f;
inline constexpr float kBackdropHeight = 64.0f;
// The height a backdrop's centre stands at: the picture spans the playing field from y -2 to 62.
inline constexpr float kBackdropCentreY = 30.0f;

// What a picture covers of its object's frame, at how many pixels per unit, and how it is painted.
struct Artwork {
    Area area;
    float pixelsPerUnit = 64.0f;
    std::function<void(Raster&)> paint;
    bool opaque = false;  // `paint` covers every pixel fully
};

// The picture of `artwork` at `path`: its size at once, its pixels painted when first drawn, and
// again should they be asked for after being dropped.
Picture MakePicture(const std::string& path, const Artwork& artwork);

// A picture of the game's own, the same in every level.
struct FixedPicture {
    const char* path;
    Artwork artwork;
};
// Every fixed picture, the menu's icons among them.
std::vector<FixedPicture> FixedPictures();
// The menu's icons.
std::vector<FixedPicture> MenuPictures();

// The data folder's folder of the fixed pictures painted at build time.
inline constexpr const char* kBakedDir = "art";
// Registers every fixed picture with the engine's resources: its pixels read from its file in
// `bakedDir` when first drawn, or painted when that file is missing or damaged, which the log
// then names (on the main loop, as a picture may be read on the resource store's painter thread).
void RegisterPictures(Engine& engine, const std::filesystem::path& bakedDir);
// Has the pictures the window shows first painted in the background, from before the window
// opens: when the menu shows first (`menuFirst`: not when a level opens straight away) its
// backdrop, the advert's picture and its buttons; then the backdrop of the stage in the
// preferences, the rocket's and the hazards' pictures, and the tutorial's pages while the
// tutorial is still to come after the menu.
void PaintPicturesAhead(Engine& engine, bool menuFirst);

// The picture at `path` of the running engine, made from `artwork()` if it is not there yet; for
// pictures made to the measure of one object (a crate, a rock).
const Picture* MadeToMeasure(const std::string& path, const std::function<Artwork()>& artwork);

// Made to the measure of one collider, in its object's frame.
Artwork Crate(Vec2 size);
Artwork Rock(const std::vector<Vec2>& outline, bool moonStone);
Artwork LandingPad(Vec2 size);

Artwork RocketHull();
Artwork RocketEngine();
Artwork RocketFoot();
Artwork Puff();
Artwork Meteorit();
Artwork BlackHole();
Artwork MoonBackdrop();
Artwork MarsBackdrop();
Artwork HelpArrow();
// The rocket with the flame of one engine, and the rocket standing on a landing pad.
Artwork TutorialMainEngine();
Artwork TutorialLeftThruster();
Artwork TutorialRightThruster();
Artwork TutorialLanding();

// The game's icon: the rocket on a tile of night sky. `AppIconPixels` paints it `size` pixels
// square (0xRRGGBBAA, rows from the top), for the window and the desktop's icon theme alike.
Artwork AppIcon();
std::vector<std::uint32_t> AppIconPixels(int size);
// The window's icon, kWindowIconPixels on a side (the window manager scales it for the title bar
// and the task list), painted at build time into the baked folder too, at kWindowIcon.
inline constexpr int kWindowIconPixels = 128;
inline constexpr const char* kWindowIcon = "Interface/WindowIcon";
// The window's icon read from its file in `bakedDir`; painted when that file is missing or
// damaged, with `error` saying why.
std::vector<std::uint32_t> WindowIconPixels(const std::filesystem::path& bakedDir, std::string& error);

}  // namespace art
}  // namespace rb
