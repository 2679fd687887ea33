#pragma once

#include <filesystem>

namespace rb {

// In the data directory: where the window stood when the game last closed.
constexpr const char* kWindowPlaceFileName = "window.json";

// Where the window stands on the desktop, in the desktop's coordinates: its size and position
// while not full screen, and whether it is full screen.
struct WindowPlace {
    int width = 1280;
    int height = 720;
    bool positioned = false;  // x and y hold where it was; else it opens centred
    int x = 0;
    int y = 0;
    bool fullScreen = false;

    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 180;
    static constexpr int kMaxSide = 16384;
    // Beyond this a position is off any desktop.
    static constexpr int kMaxOffset = 1 << 20;
};

// The place remembered in `file` (the data directory's "window.json", kept like the preferences:
// a damaged file is named in the log and moved aside). What is missing or out of range takes the
// default: a size outside kMinWidth x kMinHeight .. kMaxSide, a position beyond kMaxOffset.
WindowPlace ReadWindowPlace(const std::filesystem::path& file);

// Writes `place` to `file` whole or not at all; false with an error line when that failed.
bool SaveWindowPlace(const std::filesystem::path& file, const WindowPlace& place);

}  // namespace rb
