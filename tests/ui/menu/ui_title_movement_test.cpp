/*
 * Runs the title's colour animation for a set number of frames and checks that it changes one
 * corner of the label's gradient and leaves the other three alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/menu/ui_title_movement.hpp"

namespace rb {
namespace {

TEST(UITitleMovement, OnlyTheTopLeftCornerRunsWithASineOfAFixedStepPerFrame) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    GameObject& title = engine->ActiveScene().CreateObject("Title");
    TextLabel& label = title.AddComponent<TextLabel>();
    const Color bottom{1.0f, 0.5f, 0.25f, 1.0f};
    label.data.gradient = {true, Color{}, Color{0.9f, 0.9f, 0.5f, 1.0f}, bottom, bottom};
    title.AddComponent<UITitleMovement>();
    engine.Frames(30);
    // A fixed step, whatever the frame time: 30 frames make 1.5 rad.
    const ColorGradient& g = label.Gradient();
    EXPECT_EQ(g.topLeft.r, 100.0f);
    EXPECT_EQ(g.topLeft.g, 100.0f);
    // The angle is a sum of 30 float steps of 0.05, hence the tolerance; red and green are fixed
    // values and compare exactly.
    EXPECT_NEAR(g.topLeft.b, std::sin(1.5f), 1e-4f);
    EXPECT_EQ(g.topRight, (Color{0.9f, 0.9f, 0.5f, 1.0f}));
    EXPECT_EQ(g.bottomLeft, bottom);
    EXPECT_EQ(g.bottomRight, bottom);
}

}  // namespace
}  // namespace rb
