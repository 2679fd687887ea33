#pragma once

#include "platform/core/engine.hpp"

namespace rb {

// The drawing surface of the running engine, in pixels. The window backend sets it from the
// window's drawable size before every frame; a run without a window keeps 1920 x 1080.
struct ScreenState : EngineSystem {
    int width = 1920;
    int height = 1080;
    bool fullScreen = false;
};

class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below one pixel are kept at one, so aspect ratios stay finite.
    static void SetSize(int width, int height);
    static bool FullScreen();
    // Asks the backend to switch the window; a run without a window only records it.
    static void SetFullScreen(bool fullScreen);
};

}  // namespace rb
