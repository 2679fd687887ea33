/*
 * Plays one animation state that carries five kinds of track at once and reads the driven
 * components back. Time is moved by hand through Advance and no engine frame runs, so every
 * expected value follows exactly from the keys.
 */
#include <gtest/gtest.h>

#include "platform/render/animation_tracks.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

TEST(AnimationTracks, DriveRectanglesColoursFramesAndTransforms) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    Picture first;
    Picture second;
    GameObject& root = engine->ActiveScene().CreateObject("Root");
    GameObject& panel = root.CreateChild("Panel");
    RectTransform& rect = panel.AddComponent<RectTransform>();
    TextLabel& label = panel.AddComponent<TextLabel>();
    SpriteRenderer& sprite = root.AddComponent<SpriteRenderer>();

    Animator& animator = root.AddComponent<Animator>();
    AnimationState state{"show", 1.0f, false, "", {}};
    // The tracks naming "Panel" act on the child; the others act on the animator's own object,
    // where the sprite is.
    state.tracks.push_back(AnchoredPositionTrack("Panel", {{0.0f, {0, -200}}, {1.0f, {0, 0}}}));
    state.tracks.push_back(ColorTrack("Panel", {{0.0f, Color{1, 1, 1, 0}}, {1.0f, Color{1, 1, 1, 1}}}));
    state.tracks.push_back(PictureFramesTrack("", {{0.0f, &first}, {0.5f, &second}}));
    state.tracks.push_back(RotationTrack("", {{0.0f, 0.0f}, {1.0f, 90.0f}}));
    state.tracks.push_back(ScaleTrack("", {{0.0f, {1, 1}}, {1.0f, {3, 2}}}));
    animator.data.states.push_back(state);
    animator.Play("show");
    // Play applies the pose of time 0 right away, before any time has passed.
    EXPECT_EQ(sprite.GetPicture(), &first);

    animator.Advance(0.25f);
    // A quarter of the way from -200 to 0 is -150.
    EXPECT_NEAR(rect.AnchoredPosition().y, -150.0f, 1e-3);
    EXPECT_NEAR(label.GetColor().a, 0.25f, 1e-5);
    EXPECT_EQ(sprite.GetPicture(), &first) << "frames are held, not blended";
    EXPECT_NEAR(root.LocalRotation(), 22.5f, 1e-4);
    animator.Advance(0.5f);
    // The time is now 0.75, past the key at 0.5. The scale runs from (1, 1) to (3, 2), so it
    // stands at 1 + 0.75 * 2 = 2.5 and 1 + 0.75 = 1.75.
    EXPECT_EQ(sprite.GetPicture(), &second);
    EXPECT_NEAR(root.LocalScale().x, 2.5f, 1e-4);
    EXPECT_NEAR(root.LocalScale().y, 1.75f, 1e-4);
}

}  // namespace
}  // namespace rb
