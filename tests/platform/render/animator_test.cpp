/*
 * Checks how an Animator moves through its states over time: starting by default, passing on to a
 * next state, playing on a layer from a point within a state, holding at the end, and running on
 * real time while the game stands still. Every state slides an object's x from 0 to 10, so the
 * position shows directly how far the state has come.
 */
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/render/animator.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// A state that slides the object's x from 0 to 10 over `length` seconds.
AnimationState Slide(const std::string& name, float length, std::string next = "") {
    AnimationTrack track;
    track.apply = [](GameObject& target, const AnimationValue& v) { target.SetLocalPosition(Vec2{v[0], 0.0f}); };
    track.keys = {{0.0f, {0.0f}}, {length, {10.0f}}};
    return {name, length, false, std::move(next), {track}};
}

class AnimatorTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(AnimatorTest, DefaultStateStartsByItselfAndHandsOverToItsNext) {
    GameObject& object = engine->ActiveScene().CreateObject("Boom");
    // The object is inactive while the states are filled in, so that the default state starts only
    // on activation, when its data is complete.
    object.SetActive(false);
    Animator& animator = object.AddComponent<Animator>();
    animator.data.states = {Slide("Blast", 0.5f, "done"), Slide("done", 1.0f)};
    animator.data.defaultState = "Blast";
    object.SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(), "Blast");
    engine.Seconds(0.25);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(object.LocalPosition().x, 5.0f, 1e-3f);
    // The total is now 0.55 s, past the 0.5 s of "Blast", so its next state has taken over.
    engine.Seconds(0.3);
    EXPECT_EQ(animator.CurrentStateName(), "done");
}

TEST_F(AnimatorTest, PlayOnALayerFromANormalizedTimeAndHoldAtTheEnd) {
    GameObject& object = engine->ActiveScene().CreateObject("Panel");
    Animator& animator = object.AddComponent<Animator>();
    animator.data.states = {Slide("SlideIn", 1.0f), Slide("Other", 2.0f)};
    animator.Play("SlideIn", 1, 0.5f);
    EXPECT_EQ(animator.CurrentStateName(0), "");
    EXPECT_EQ(animator.CurrentStateName(1), "SlideIn");
    EXPECT_NEAR(object.LocalPosition().x, 5.0f, 1e-4f) << "the pose applies at once";
    // Half of a state of 1 s is left, and at double speed that takes 0.25 s. The rest of the
    // second must change nothing: with no next state the time stops at 1 and the object stays at
    // 10.
    animator.SetSpeed(2.0f);
    engine.Seconds(1.0);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(1), 1.0f);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 10.0f);

    LogCapture log;
    animator.Play("Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Missing\""));
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    GameObject& paused = engine->ActiveScene().CreateObject("PausePanel");
    Animator& real = paused.AddComponent<Animator>();
    real.data.states = {Slide("SlideIn", 1.0f)};
    real.data.unscaledTime = true;
    Animator& game = engine->ActiveScene().CreateObject("World").AddComponent<Animator>();
    game.data.states = {Slide("SlideIn", 1.0f)};
    real.Play("SlideIn");
    game.Play("SlideIn");
    // A scale of 0 halts game time. The animator on unscaled time still covers 0.5 s of its 1 s,
    // the other stays at its start.
    Time::SetTimeScale(0.0f);
    engine.Seconds(0.5);
    EXPECT_NEAR(real.NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(game.NormalizedTime(), 0.0f);
}

}  // namespace
}  // namespace rb
