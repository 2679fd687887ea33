#include "presentation/fps_display.hpp"

#include <cstdio>

#include "foundation/number_format.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text_overlay.hpp"

namespace rb {

namespace {

// Weight of the newest picture in the running average.
constexpr float kSmoothing = 0.1f;

}  // namespace

std::string FPSDisplay::Text(float seconds) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", NumberFormat::RoundHalfToEven(seconds * 1000.0f, 1));
    const std::string fps = seconds > 0.0f ? NumberFormat::Whole(1.0f / seconds) : "0";
    return std::string(ms) + " ms (" + fps + " fps)";
}

void FPSDisplay::OnUpdate() {
    // A picture's later frames, run at once to catch up, are no pictures of their own.
    if (const float interval = Time::PictureInterval(); interval > 0.0f) average += (interval - average) * kSmoothing;
    if (Input::GetKeyDown(Key::F3)) data.shown = !data.shown;
    if (!data.shown) return;
    const int w = Screen::Width();
    const int h = Screen::Height();
    // The text is h * 2 / 100 pixels high, whole pixels, as the overlay's rectangle is.
    const int size = h * 2 / 100;
    const float perUnit = CanvasScaling::ScaleFactor(w, h);
    const Vec2 canvas = CanvasScaling::Size(w, h);
    TextOverlay::Draw(Text(average), Vec2{0.0f, canvas.y}, static_cast<float>(size) / perUnit,
                      Color{1.0f, 1.0f, 1.0f, 1.0f}, TextAlignment::TopLeft);
}

}  // namespace rb
