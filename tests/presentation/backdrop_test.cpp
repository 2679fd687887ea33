/*
 * Runs scrolling backdrops and the camera's background colour through a test engine, frame by
 * frame. The stage number in the preferences picks both the colour and the picture, and the tests
 * set it before calling the updates. A moving backdrop steps left each frame, brings in one
 * successor once it is past zero and is destroyed far off to the left. Successors carry the same
 * tag, so counting tagged objects shows when a hand-over happened.
 */
#include <gtest/gtest.h>

#include "foundation/constants.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/storage/preferences.hpp"
#include "presentation/background_movement.hpp"
#include "presentation/camera_background_color.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// At 10 pixels per unit, a width of 200 makes a picture 20 units wide.
Picture Sized(const char* path, int width) {
    Picture picture;
    picture.path = path;
    picture.width = width;
    picture.height = 100;
    picture.pixelsPerUnit = 10.0f;
    return picture;
}

// A scene with the main camera, its colour component, and pictures for both backdrops.
class BackdropTest : public ::testing::Test {
protected:
    // The pictures must be registered before AddBackdrop loads "Start" by its path.
    void SetUp() override {
        engine->resources.AddPicture(Sized("Backgrounds/Moon", 400));
        engine->resources.AddPicture(Sized("Backgrounds/Mars", 500));
        engine->resources.AddPicture(Sized("Start", 200));  // 20 units wide
        GameObject& cam = engine->ActiveScene().CreateObject("Camera");
        cam.tag = Camera::kMainTag;
        camera = &cam.AddComponent<Camera>();
        cam.AddComponent<CameraBackgroundColor>();
    }
    // The y of 5 and z of 20 are unlike the defaults, so a test can tell that a successor took
    // them over.
    BackgroundMovement& AddBackdrop(float x, float speed, bool moves) {
        GameObject& object = engine->ActiveScene().CreateObject("Backdrop");
        object.tag = BackgroundMovement::kTag;
        object.SetPosition(Vec3{x, 5.0f, 20.0f});
        object.AddComponent<SpriteRenderer>().data.picture = Resources::LoadPicture("Start");
        BackgroundMovement& backdrop = object.AddComponent<BackgroundMovement>();
        backdrop.data = {speed, moves};
        return backdrop;
    }
    std::vector<GameObject*> Backdrops() { return engine->FindAllWithTag(BackgroundMovement::kTag); }

    test::TempDir dir;
    // Declared after dir, because it is built from dir's path and must be destroyed before the
    // directory goes.
    test::TestEngine engine{dir.Path()};
    Camera* camera = nullptr;
};

TEST_F(BackdropTest, ColourAndPictureFollowTheStageWithMarsForTheLastThree) {
    // Moon comes from the colour table but Mars is spelled out, so a changed Mars entry in the
    // table fails here.
    const Color moon = Constants::StageColor[0];
    const Color mars{0.7686275f, 0.282353f, 0.1215f, 1.0f};
    struct Case {
        int stage;
        Color color;
        const char* picture;
    };
    const Case cases[] = {{0, moon, "Backgrounds/Moon"},
                          {1, mars, "Backgrounds/Mars"},
                          {2, mars, "Backgrounds/Mars"},
                          {3, mars, "Backgrounds/Mars"}};
    BackgroundMovement& backdrop = AddBackdrop(0, 0, false);
    engine.Frames(1);
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(Constants::PlayerPref_stage, c.stage);
        CameraBackgroundColor::Instance->UpdateCameraColor();
        BackgroundMovement::UpdateAllSprites();
        EXPECT_EQ(camera->BackgroundColor(), c.color) << c.stage;
        EXPECT_EQ(backdrop.Object().GetComponent<SpriteRenderer>()->GetPicture()->path, c.picture) << c.stage;
    }
    // The capture must be in place before the update that warns. Stage 9 has no colour of its own,
    // so the camera falls back to the first one.
    LogCapture log;
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, 9);
    CameraBackgroundColor::Instance->UpdateCameraColor();
    EXPECT_EQ(camera->BackgroundColor(), moon);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Stage\" holds 9"));
}

TEST_F(BackdropTest, FirstFrameMeasuresTheScenePictureThenShowsTheStages) {
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, 1);
    BackgroundMovement& backdrop = AddBackdrop(0, 0, false);
    engine.Frames(1);
    // The scene picture is 200 / 10 = 20 units wide and the measured width is 0.1 less. Measuring
    // after the switch to Mars, 500 pixels wide, would give about 50 instead.
    EXPECT_FLOAT_EQ(backdrop.BackgroundWidth(), 19.9f);
    EXPECT_EQ(backdrop.Object().GetComponent<SpriteRenderer>()->GetPicture()->path, "Backgrounds/Mars");
    EXPECT_EQ(camera->BackgroundColor(), Constants::StageColor[1]);
    engine.Frames(10);
    EXPECT_EQ(backdrop.Object().Position().x, 0.0f) << "a backdrop that does not move stays";
}

TEST_F(BackdropTest, ScrollingPicturesHandOverAtZeroAndVanishBeyondMinusFifty) {
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, 0);
    BackgroundMovement& first = AddBackdrop(1.0f, 0.3f, true);
    // The Ref turns false once the object is destroyed, whereas the plain reference first must not
    // be used after that.
    Ref<GameObject> firstObject(&first.Object());
    // Three steps of 0.3 from 1 leave x at 0.1, still short of a hand-over.
    engine.Frames(3);
    EXPECT_EQ(Backdrops().size(), 1u);
    engine.Frames(1);  // fourth moving frame: x = -0.2
    ASSERT_EQ(Backdrops().size(), 2u);
    EXPECT_NEAR(first.Object().Position().x, -0.2f, 1e-4);
    const GameObject& second = *Backdrops()[1];
    // The successor stands at the measured width itself, not at that width added to the first
    // picture's -0.2.
    EXPECT_NEAR(second.Position().x, 19.9f, 1e-4);
    EXPECT_EQ(second.Position().y, 5.0f);
    EXPECT_EQ(second.Position().z, 20.0f);

    // Stage changes reach copies too.
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, 1);
    BackgroundMovement::UpdateAllSprites();
    for (GameObject* b : Backdrops())
        EXPECT_EQ(b->GetComponent<SpriteRenderer>()->GetPicture()->path, "Backgrounds/Mars");

    // x = 1 - 0.3 n falls below -50 at n = 171.
    engine.Frames(166);
    // So far 3 + 1 + 166 = 170 moving frames have brought x to about 1 - 51 = -50, which does not
    // yet count as beyond the limit. The next frame takes it to about -50.3.
    EXPECT_TRUE(firstObject);
    engine.Frames(1);
    EXPECT_FALSE(firstObject);
}

TEST_F(BackdropTest, APictureStandingOnZeroHandsOverOnlyOnceItIsPastIt) {
    AddBackdrop(0.5f, 0.25f, true);  // exact in binary: 0.25, then 0 after two moving frames
    engine.Frames(2);
    ASSERT_EQ(Backdrops().front()->Position().x, 0.0f);
    EXPECT_EQ(Backdrops().size(), 1u);
    // The third step takes x to -0.25, below zero.
    engine.Frames(1);
    EXPECT_EQ(Backdrops().size(), 2u);
}

TEST_F(BackdropTest, APictureLeftOfZeroHandsOverInItsFirstMovingFrame) {
    AddBackdrop(-5.0f, 0.3f, true);
    engine.Frames(1);
    EXPECT_EQ(Backdrops().size(), 2u);
    // The first picture is still left of zero, at about -5.6, but has already handed over.
    engine.Frames(1);
    EXPECT_EQ(Backdrops().size(), 2u) << "one successor per picture";
}

TEST_F(BackdropTest, AStageChangeSkipsTaggedObjectsWithoutTheComponentAndReachesTheRest) {
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, 0);
    // Made before the real backdrop, with the tag but no BackgroundMovement, so an update that
    // gave up at this object could leave the backdrop on the Moon picture.
    GameObject& plain = engine->ActiveScene().CreateObject("Plain");
    plain.tag = BackgroundMovement::kTag;
    SpriteRenderer& sprite = plain.AddComponent<SpriteRenderer>();
    sprite.data.picture = Resources::LoadPicture("Start");
    BackgroundMovement& backdrop = AddBackdrop(0, 0, false);
    engine.Frames(1);
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, 1);
    BackgroundMovement::UpdateAllSprites();
    EXPECT_EQ(sprite.GetPicture()->path, "Start") << "only backdrops take the stage's picture";
    EXPECT_EQ(backdrop.Object().GetComponent<SpriteRenderer>()->GetPicture()->path, "Backgrounds/Mars");
}

}  // namespace
}  // namespace rb
