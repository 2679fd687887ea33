/*
 * Stores the window's place as int settings in a Preferences file of its own, and so shares that
 * class's handling of damaged files and failed saves. Reading starts from the defaults of
 * WindowPlace and takes over only values that pass a range check. Saving writes the place as it
 * is, without that check.
 */
#include "platform/storage/window_place.hpp"

#include <optional>
#include <string>

#include "platform/core/log.hpp"
#include "platform/storage/preferences.hpp"

namespace rb {

namespace {

constexpr const char* kWidth = "Width";
constexpr const char* kHeight = "Height";
constexpr const char* kX = "X";
constexpr const char* kY = "Y";
constexpr const char* kFullScreen = "FullScreen";

// The value under `key` when it lies in [low, high]; nothing, with a warning when a value was
// there, otherwise.
std::optional<int> Within(const Preferences& file, const char* key, int low, int high) {
    if (!file.HasKey(key)) return std::nullopt;
    const int value = file.GetInt(key);
    // Both ends count as inside: a width of 320 is kept, 319 is left out with a warning.
    if (value >= low && value <= high) return value;
    Log::Warning("window place " + file.File().string() + ": " + key + " " + std::to_string(value) + " is not within " +
                 std::to_string(low) + ".." + std::to_string(high) + "; left out");
    return std::nullopt;
}

}  // namespace

WindowPlace ReadWindowPlace(const std::filesystem::path& file) {
    const Preferences stored(file);
    WindowPlace place;
    // Each side falls back by itself: a stored 100 x 900 becomes 1280 x 900.
    place.width = Within(stored, kWidth, WindowPlace::kMinWidth, WindowPlace::kMaxSide).value_or(place.width);
    place.height = Within(stored, kHeight, WindowPlace::kMinHeight, WindowPlace::kMaxSide).value_or(place.height);
    const auto x = Within(stored, kX, -WindowPlace::kMaxOffset, WindowPlace::kMaxOffset);
    const auto y = Within(stored, kY, -WindowPlace::kMaxOffset, WindowPlace::kMaxOffset);
    // A position needs both halves; with one missing or out of range the window opens centred.
    if (x && y) {
        place.positioned = true;
        place.x = *x;
        place.y = *y;
    }
    // A missing value compares unequal to 1, so it means not full screen.
    place.fullScreen = Within(stored, kFullScreen, 0, 1) == 1;
    return place;
}

bool SaveWindowPlace(const std::filesystem::path& file, const WindowPlace& place) {
    Preferences stored(file);
    // The constructor loaded the old file; without this an old X and Y would outlive a place that
    // has no position.
    stored.DeleteAll();
    stored.SetInt(kWidth, place.width);
    stored.SetInt(kHeight, place.height);
    if (place.positioned) {
        stored.SetInt(kX, place.x);
        stored.SetInt(kY, place.y);
    }
    stored.SetInt(kFullScreen, place.fullScreen ? 1 : 0);
    // No writer was given, so the file is written before this returns and the result tells whether
    // that worked.
    return stored.Save();
}

}  // namespace rb
