#include <gtest/gtest.h>

#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST(RectTransform, AnchorsPivotAndSizeLayOutInTheParent) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const Rect parent{100.0f, 50.0f, 400.0f, 200.0f};
    const Case cases[] = {
        // centred point anchor: a 100 x 100 box around the parent's centre
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {250, 100, 100, 100}},
        // bottom-centre anchor, lifted by 100, pivot at the box's centre
        {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.5f, 100}, {100, 40}, {250.5f, 130, 100, 40}},
        // top-right corner anchor with the pivot on the box's top-right corner
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {440, 220, 50, 20}},
        // stretched over the parent with a 20-unit inset
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {120, 70, 360, 160}},
    };
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    RectTransform& rect = engine->ActiveScene().CreateObject("R").AddComponent<RectTransform>();
    for (const Case& c : cases) {
        rect.data = {c.anchorMin, c.anchorMax, c.pivot, c.position, c.size};
        ExpectRect(rect.LayOut(parent), c.expected);
    }
}

TEST(RectTransform, NestedRectanglesLayOutInTheScaledCanvas) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    Screen::SetSize(1280, 720);
    EXPECT_NEAR(CanvasScaling::ScaleFactor(1280, 720), 2.0f / 3.0f, 1e-6);
    ExpectRect(Canvas::ScreenRect(), {0, 0, 1920, 1080});
    // Twice as wide as 16:9, or upright: the whole reference fits, with more canvas beside it.
    const Vec2 wide = CanvasScaling::Size(3840, 1080);
    EXPECT_NEAR(wide.x, 3840.0f, 1e-3);
    EXPECT_NEAR(wide.y, 1080.0f, 1e-3);
    const Vec2 upright = CanvasScaling::Size(720, 1280);
    EXPECT_NEAR(upright.x, 1920.0f, 1e-3);
    EXPECT_NEAR(upright.y, 1280.0f / 0.375f, 1e-2);
    const Vec2 topLeft = CanvasScaling::FromPixels({0.0f, 0.0f}, 1280, 720);
    EXPECT_NEAR(topLeft.y, 1080.0f, 1e-3);

    GameObject& root = engine->ActiveScene().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& panel = root.CreateChild("Panel");
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.data = {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}};
    GameObject& label = panel.CreateChild("Label");
    RectTransform& labelRect = label.AddComponent<RectTransform>();
    labelRect.data = {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 50}};
    ExpectRect(labelRect.CanvasRect(), {110, 340, 380, 50});
}

}  // namespace
}  // namespace rb
