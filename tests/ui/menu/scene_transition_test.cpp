#include <gtest/gtest.h>

#include "content/transition_template.hpp"
#include "foundation/constants.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/animator.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/menu/scene_transition.hpp"

namespace rb {
namespace {

// Two plain scenes, each with its interface root tagged "Canvas".
class SceneTransitionTest : public ::testing::Test {
protected:
    SceneTransitionTest() {
        for (const char* name : {"Old", "New"}) {
            engine->RegisterScene(name, [](Scene& scene) {
                GameObject& canvas = scene.CreateObject("Canvas");
                canvas.tag = SceneTransition::kCanvasTag;
                canvas.AddComponent<Canvas>();
            });
        }
        engine->resources.AddTemplate(SceneTransition::kTemplatePath, BuildSceneTransitionTemplate);
        engine->LoadScene("Old");
        engine.Frames(1);
    }

    // The covers under the active scene's canvas.
    std::vector<SceneTransition*> Covers() {
        return Scenes::FindWithTag(SceneTransition::kCanvasTag)->GetComponentsInChildren<SceneTransition>();
    }

    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(SceneTransitionTest, TheNextSceneComesOnlyAfterTheCoverAndASecondCallIsDropped) {
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, 1);
    SceneTransition::StartTransition("New");
    SceneTransition::StartTransition("Old");  // while covering: dropped
    EXPECT_EQ(static_cast<std::string>(SceneTransition::sceneName), "New");
    ASSERT_EQ(Covers().size(), 1u);
    SceneTransition& cover = *Covers().front();
    const Animator& anim = *cover.Object().GetComponent<Animator>();

    // The load runs in the background while the cover grows; the old scene stays until it is full.
    int frames = 0;
    while (anim.NormalizedTime() < 1.0f && frames < 600) {
        engine.Frames(1);
        ++frames;
        ASSERT_EQ(Scenes::Active().Name(), "Old") << "after " << frames << " frames";
    }
    EXPECT_GT(frames, 20);
    EXPECT_EQ(cover.Object().GetComponent<Image>()->GetColor(), Constants::StageColor[1]);
    EXPECT_TRUE(SceneTransition::isInProgrss.Get());
    engine.Frames(1);  // the finished cover clears the guard and lets the load in
    EXPECT_FALSE(SceneTransition::isInProgrss.Get());
    engine.Frames(1);
    EXPECT_EQ(Scenes::Active().Name(), "New");

    // The revealing cover shrinks in the new scene and removes itself.
    ASSERT_EQ(Covers().size(), 1u);
    EXPECT_EQ(Covers().front()->Object().GetComponent<Animator>()->CurrentStateName(), SceneTransition::kRevealState);
    EXPECT_FALSE(SceneTransition::slideout.Get());
    engine.Seconds(1.0);
    EXPECT_TRUE(Covers().empty());
    EXPECT_EQ(Scenes::Active().Name(), "New");
}

TEST_F(SceneTransitionTest, AStartWhileTheRevealPlaysLeavesThatCoverInPlace) {
    SceneTransition::StartTransition("New");
    engine.Seconds(1.0);
    ASSERT_EQ(Scenes::Active().Name(), "New");
    engine.Frames(3);
    ASSERT_EQ(Covers().size(), 1u);
    SceneTransition::StartTransition("Old");
    // The older cover now believes it covers: it stays until the scene goes.
    engine.Seconds(0.3);
    EXPECT_EQ(Covers().size(), 2u);
    engine.Seconds(1.5);
    EXPECT_EQ(Scenes::Active().Name(), "Old");
}

}  // namespace
}  // namespace rb
