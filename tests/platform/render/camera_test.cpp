/*
 * Checks a camera's conversions between world, viewport and screen pixels on a screen of known
 * size, and which camera counts as the main one as cameras are added, hidden and destroyed.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera& AddCamera(const char* name, const char* tag) {
        GameObject& object = engine->ActiveScene().CreateObject(name);
        object.tag = tag;
        return object.AddComponent<Camera>();
    }
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(CameraTest, ViewportSpansTheVisibleAreaAroundThePosition) {
    Screen::SetSize(1280, 720);
    Camera& camera = AddCamera("Cam", Camera::kMainTag);
    // The size is half the visible height: 24 units over 720 pixels give 30 pixels per unit.
    camera.SetOrthographicSize(12.0f);
    camera.Object().SetPosition(Vec3{10.0f, 20.0f, -10.0f});
    EXPECT_FLOAT_EQ(camera.Aspect(), 16.0f / 9.0f);
    EXPECT_EQ(camera.PixelWidth(), 1280);
    EXPECT_EQ(camera.PixelHeight(), 720);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 30.0f);

    const Vec2 centre = camera.WorldToViewport({10.0f, 20.0f});
    EXPECT_FLOAT_EQ(centre.x, 0.5f);
    EXPECT_FLOAT_EQ(centre.y, 0.5f);
    // Half the width is 12 * 16 / 9 = 21.3 units, and y 8 is 20 - 12, so this is the bottom right
    // corner. Viewport y grows upward from 0 there.
    const Vec2 corner = camera.WorldToViewport({10.0f + 12.0f * 16.0f / 9.0f, 8.0f});
    EXPECT_NEAR(corner.x, 1.0f, 1e-6);
    EXPECT_NEAR(corner.y, 0.0f, 1e-6);
    // 1.2 half heights above the centre is 0.5 + 1.2 * 0.5 = 1.1.
    const Vec2 outside = camera.WorldToViewport({10.0f, 20.0f + 12.0f * 1.2f});
    EXPECT_NEAR(outside.y, 1.1f, 1e-6) << "points beyond the view map beyond 0..1";

    const Vec2 back = camera.ViewportToWorld(camera.WorldToViewport({-3.5f, 27.25f}));
    EXPECT_NEAR(back.x, -3.5f, 1e-4);
    EXPECT_NEAR(back.y, 27.25f, 1e-4);
    const Vec2 pixel = camera.WorldToScreen({10.0f, 20.0f});
    EXPECT_FLOAT_EQ(pixel.x, 640.0f);
    EXPECT_FLOAT_EQ(pixel.y, 360.0f);
}

TEST_F(CameraTest, MainIsTheLiveCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    AddCamera("Other", "");
    Camera& hidden = AddCamera("Hidden", Camera::kMainTag);
    hidden.Object().SetActive(false);
    // One camera lacks the tag and the other is inactive, so neither qualifies.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& main = AddCamera("Main", Camera::kMainTag);
    EXPECT_EQ(Camera::Main(), &main);
    Destroy(main.Object());
    engine.Frames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace rb
