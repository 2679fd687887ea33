/*
 * Keeps the drawing surface's size and full-screen flag in the current engine's ScreenState, so a
 * call reads or writes whichever engine is current at that moment.
 */
#include "platform/render/screen.hpp"

#include <algorithm>

namespace rb {

namespace {
ScreenState& State() { return Engine::Current().System<ScreenState>(); }
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

void Screen::SetSize(int width, int height) {
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

bool Screen::FullScreen() { return State().fullScreen; }
void Screen::SetFullScreen(bool fullScreen) { State().fullScreen = fullScreen; }

}  // namespace rb
