/*
 * Checks how world position, rotation and scale are derived from a chain of parents, and how
 * children are ordered and found. A change to any ancestor has to show in the child's world values
 * without the child being touched. Reparenting either keeps the world pose or, when told not to,
 * keeps the local one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

TEST(Transform, WorldFollowsParentAndReparentingKeepsIt) {
    // Declared before the engine so that it is destroyed after it.
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    GameObject& parent = engine->ActiveScene().CreateObject("P");
    parent.SetLocalPosition(Vec3{10.0f, 0.0f, 1.0f});
    parent.SetLocalRotation(90.0f);
    parent.SetLocalScale(Vec2{2.0f, 2.0f});
    GameObject& child = parent.CreateChild("C");
    child.SetLocalPosition(Vec3{1.0f, 0.0f, 0.5f});

    // The local (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2) and added to (10, 0),
    // giving (10, 2). Depth is only added: 1 + 0.5.
    EXPECT_NEAR(child.Position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child.Position().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child.Position().z, 1.5f);
    EXPECT_FLOAT_EQ(child.Rotation(), 90.0f);
    EXPECT_NEAR(child.Right().y, 1.0f, 1e-5f);

    const std::uint64_t before = child.ChangeStamp();
    parent.SetLocalPosition(Vec3{0.0f, 0.0f, 1.0f});
    EXPECT_GT(child.ChangeStamp(), before) << "moving the parent moves the child";

    child.SetPosition(Vec2{3.0f, 4.0f});
    // Without a second argument the world pose is kept, so the child takes the former parent's
    // scale of 2 into its own local scale.
    child.SetParent(nullptr);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_NEAR(child.Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(child.Position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(child.LocalScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(engine->ActiveScene().Objects().size(), 2u);
}

// The world pose of an object is asked again after each change further up its tree, so an answer
// kept from before a change would show.
TEST(Transform, WorldPoseFollowsEveryChangeAboveIt) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    GameObject& grand = engine->ActiveScene().CreateObject("G");
    GameObject& other = engine->ActiveScene().CreateObject("Q");
    other.SetLocalPosition(Vec3{0.0f, 10.0f, 0.0f});
    GameObject& parent = grand.CreateChild("P");
    parent.SetLocalPosition(Vec3{1.0f, 0.0f, 0.0f});
    GameObject& child = parent.CreateChild("C");
    child.SetLocalPosition(Vec3{1.0f, 0.0f, 0.0f});
    // The steps build on each other, so each expected pose includes all changes above it and their
    // order matters.
    struct Step {
        const char* change;
        std::function<void()> apply;
        Vec2 position;
        float rotation;
        float scale;
    };
    // After the grandparent is scaled, the parent stands at 5 + 2 * 1 = 7 and the child's offset
    // is (0, 2), giving (7, 2). Moving the parent with false keeps its local values, so the child
    // lands at (0, 10) + (1, 0) + (0, 1) = (1, 11) and the scale of 2 is left behind. Turning the
    // new grandparent by -90 cancels the parent's 90 and gives (1, 9).
    const Step steps[] = {
        {"nothing yet", [] {}, {2.0f, 0.0f}, 0.0f, 1.0f},
        {"grandparent moved",
         [&] {
             grand.SetLocalPosition(Vec3{5.0f, 0.0f, 0.0f});
         },
         {7.0f, 0.0f},
         0.0f,
         1.0f},
        {"parent turned", [&] { parent.SetLocalRotation(90.0f); }, {6.0f, 1.0f}, 90.0f, 1.0f},
        {"grandparent scaled",
         [&] {
             grand.SetLocalScale(Vec2{2.0f, 2.0f});
         },
         {7.0f, 2.0f},
         90.0f,
         2.0f},
        {"parent moved under another object", [&] { parent.SetParent(&other, false); }, {1.0f, 11.0f}, 90.0f, 1.0f},
        {"the new grandparent turned", [&] { other.SetLocalRotation(-90.0f); }, {1.0f, 9.0f}, 0.0f, 1.0f},
    };
    for (const Step& step : steps) {
        step.apply();
        SCOPED_TRACE(step.change);
        EXPECT_NEAR(child.Position().x, step.position.x, 1e-5f);
        EXPECT_NEAR(child.Position().y, step.position.y, 1e-5f);
        EXPECT_NEAR(child.Rotation(), step.rotation, 1e-4f);
        EXPECT_NEAR(child.LossyScale().x, step.scale, 1e-6f);
        // The point one unit up in the child's space, worked out by hand as scale, then rotation,
        // then offset. At scale 2 and 90 degrees, (0, 2) turns to (-2, 0), so (7, 2) gives (5, 2).
        const Vec2 above = step.position + Vec2{0.0f, step.scale}.Rotated(step.rotation);
        EXPECT_NEAR(child.TransformPoint(Vec2{0.0f, 1.0f}).x, above.x, 1e-5f);
        EXPECT_NEAR(child.TransformPoint(Vec2{0.0f, 1.0f}).y, above.y, 1e-5f);
    }
}

TEST(Transform, SiblingOrderCanBeChanged) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    GameObject& panel = engine->ActiveScene().CreateObject("Canvas");
    GameObject& a = panel.CreateChild("A");
    GameObject& b = panel.CreateChild("B");
    panel.CreateChild("C");
    // A, B, C becomes B, C, A, so B moves up to index 0.
    a.SetAsLastSibling();
    EXPECT_EQ(a.SiblingIndex(), 2);
    EXPECT_EQ(b.SiblingIndex(), 0);
    a.SetAsFirstSibling();
    EXPECT_EQ(panel.Child(0).name, "A");
    EXPECT_EQ(panel.Find("B"), &b);
    // A slash descends into children; a name not found there gives null, even though B itself
    // exists.
    EXPECT_EQ(panel.Find("B/Missing"), nullptr);
}

}  // namespace
}  // namespace rb
