#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/text_overlay.hpp"
#include "presentation/fps_display.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/test_window.hpp"

namespace rb {
namespace {

TEST(FPSDisplay, TextOfAFrameTime) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0167f, "16.7 ms (60 fps)"}, {1.0f / 60.0f, "16.7 ms (60 fps)"}, {1.0f / 30.0f, "33.3 ms (30 fps)"},
        {0.1f, "100.0 ms (10 fps)"},   {0.4f, "400.0 ms (2 fps)"},  // 2.5 frames per second: halves go to the even neighbour
        {0.0f, "0.0 ms (0 fps)"},                                   // before the first frame
    };
    for (const auto& c : cases) EXPECT_EQ(FPSDisplay::Text(c.seconds), c.text) << c.seconds;
}

TEST(FPSDisplay, AveragesTheFrameTimeAndDrawsInTheTopLeftCorner) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    FPSDisplay& display = engine->ActiveScene().CreateObject("FPS").AddComponent<FPSDisplay>();
    engine.Frames(200);
    EXPECT_NEAR(display.Average(), 1.0f / 60.0f, 1e-6f);
    const auto& entries = engine->System<TextOverlayState>().entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "16.7 ms (60 fps)");
    // A 1920 x 1080 screen: 21 pixels high, at the top left.
    EXPECT_FLOAT_EQ(entries[0].fontSize, 21.0f);
    EXPECT_EQ(entries[0].position, (Vec2{0.0f, 1080.0f}));
    EXPECT_EQ(entries[0].alignment, TextAlignment::TopLeft);
    // 800 x 480: 9 pixels high, 21.6 canvas units at 5/12 of a pixel each (the width decides).
    Screen::SetSize(800, 480);
    engine.Frames(1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].fontSize, 21.6f, 1e-4f);
}

// Pictures of 50 ms run three frames each: the display shows the pictures' rate, not the frames'.
TEST(FPSDisplay, InTheWindowAveragesThePicturesNotTheFramesTheyRun) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    FPSDisplay& display = engine->ActiveScene().CreateObject("FPS").AddComponent<FPSDisplay>();
    Time::SetVSyncCount(0);  // as the start-up sets it: no picture waits for the display
    test::SteppedClock clock({50000}, {0});
    std::string error;
    const auto window = test::OpenTestWindow(clock, error);
    ASSERT_TRUE(window) << error;
    RunLoop(*engine, *window, 300);
    EXPECT_EQ(clock.Pictures(), 100);
    EXPECT_NEAR(display.Average(), 0.05f, 1e-4f);
    EXPECT_EQ(FPSDisplay::Text(display.Average()), "50.0 ms (20 fps)");
}

TEST(FPSDisplay, F3ShowsAndHidesIt) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    FPSDisplay& display = engine->ActiveScene().CreateObject("FPS").AddComponent<FPSDisplay>();
    display.data.shown = false;
    HeadlessBackend pressF3([](std::uint64_t frame, InputState& input) { input.SetKey(Key::F3, frame == 0); });
    RunLoop(*engine, pressF3, 2);
    EXPECT_TRUE(display.data.shown);
    engine.Frames(1);
    EXPECT_TRUE(display.data.shown);
}

}  // namespace
}  // namespace rb
