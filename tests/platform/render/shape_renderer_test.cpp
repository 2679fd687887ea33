/*
 * Compares the outlines a shape renderer derives from its object's colliders with points worked
 * out by hand. A box, a circle and a chain sit on one moved, turned and unevenly scaled object,
 * and the outlines come back in the order the colliders were added. The chain is checked both as
 * filled ground and as a bare line.
 */
#include <gtest/gtest.h>

#include "platform/physics/collider2d.hpp"
#include "platform/render/shape_renderer.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}

TEST(ShapeRenderer, OutlinesFollowTheCollidersAsThePhysicsBuildsThem) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    GameObject& object = engine->ActiveScene().CreateObject("Ledge");
    object.SetPosition(Vec2{10.0f, 5.0f});
    object.SetRotation(90.0f);
    object.SetLocalScale({2.0f, 1.0f});
    Collider2D& box = object.AddComponent<Collider2D>();
    box.data.size = {2.0f, 1.0f};
    box.data.offset = {1.0f, 0.0f};
    Collider2D& ball = object.AddComponent<Collider2D>();
    ball.data.shape = ShapeType::Circle;
    ball.data.radius = 0.5f;
    Collider2D& ground = object.AddComponent<Collider2D>();
    ground.data.shape = ShapeType::Chain;
    ground.data.points = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    ShapeRenderer& shapes = object.AddComponent<ShapeRenderer>();
    shapes.data.groundDepth = 3.0f;

    // Four segments put the circle's points 90 degrees apart. The circle starts at (11, 5), so the
    // object's turn does not shift its first point.
    const auto outlines = shapes.WorldOutlines(4);
    ASSERT_EQ(outlines.size(), 3u);
    // The box's first corner (-1, -0.5) + offset (1, 0) = (0, -0.5), scaled (0, -0.5), turned 90 degrees.
    ExpectNear(outlines[0].points[0], {10.5f, 5.0f});
    EXPECT_TRUE(outlines[0].closed && outlines[0].convex);
    // A circle stays round, scaled by the larger scale: radius 1.
    ExpectNear(outlines[1].points[0], {11.0f, 5.0f});
    ExpectNear(outlines[1].points[1], {10.0f, 6.0f});
    // The chain (0, 0)-(2, 1) in the world runs from (10, 5) to (9, 7); its ground reaches 3 below (10, 5).
    const ShapeRenderer::Outline& soil = outlines[2];
    EXPECT_TRUE(soil.closed);
    // These four points happen to form a convex shape, but ground under a chain is still not
    // marked convex.
    EXPECT_FALSE(soil.convex);
    EXPECT_EQ(soil.surface, 2u);
    ASSERT_EQ(soil.points.size(), 4u);
    ExpectNear(soil.points[1], {9.0f, 7.0f});
    ExpectNear(soil.points[2], {9.0f, 2.0f});
    ExpectNear(soil.points[3], {10.0f, 2.0f});

    // The outlines are worked out on each call, so the new depth counts without running a frame.
    shapes.data.groundDepth = 0.0f;
    EXPECT_FALSE(shapes.WorldOutlines(4)[2].closed) << "without a depth a chain is a line";
}

}  // namespace
}  // namespace rb
