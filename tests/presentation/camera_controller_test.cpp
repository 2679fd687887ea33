/*
 * Checks how the camera's limits, its following and its shake come out of the stored zoom, the
 * screen's aspect and the rocket's position. Build writes the preferences, loads a scene with
 * camera, controller and, if asked, a rocket, and runs one frame; the tests then move the rocket
 * or start shakes, step the engine and read the camera back. The expected numbers rest on a field
 * from -50 to 50 across and up to 60, with a half-height of 12 at zoom 0 and 15 at zoom 1.
 */
#include <gtest/gtest.h>

#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/storage/preferences.hpp"
#include "presentation/camera_controller.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// A game scene's camera rig: the main camera, the controller, and a bare rocket to follow.
class CameraControllerTest : public ::testing::Test {
protected:
    // The preferences and the screen size are set before the scene loads, since the limits the
    // tests expect depend on the zoom and the aspect ratio.
    void Build(int zoom, int tutorial = 0, bool withRocket = true) {
        PlayerPrefs::SetInt(Constants::PlayerPref_cameraZoomLevel, zoom);
        PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, tutorial);
        Time::SetTargetFrameRate(60);
        Screen::SetSize(1920, 1080);
        engine->RegisterScene("Game", [withRocket](Scene& scene) {
            GameObject& cam = scene.CreateObject("Main Camera");
            cam.tag = Camera::kMainTag;
            cam.SetPosition(Vec3{0.0f, 0.0f, -10.0f});
            cam.AddComponent<Camera>();
            if (withRocket) {
                GameObject& rocket = scene.CreateObject("Rocket");
                rocket.tag = "Rocket";
                rocket.AddComponent<Rocket>();
            }
            scene.CreateObject("CameraController").AddComponent<CameraController>();
        });
        engine->LoadScene("Game");
        engine.Frames(1);
    }
    GameObject& RocketObject() { return Rocket::Instance->Object(); }
    Vec3 CameraAt() { return Camera::Main()->Object().Position(); }
    CameraController& Controller() { return *CameraController::Instance; }

    // The folder is declared before the engine: the engine's constructor needs its path, and
    // members are destroyed in reverse, so the folder outlasts the engine.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(CameraControllerTest, LimitsFollowSizeAndAspect) {
    Build(1);
    EXPECT_FLOAT_EQ(Camera::Main()->OrthographicSize(), 15.0f);
    // A half-height of 15 on a 16:9 screen gives a half-width of 15 x 16 / 9 = 26.667, which
    // leaves 50 - 26.667 = 23.333 to either side; the top is 60 - 15 = 45.
    EXPECT_NEAR(Controller().MaxLeft(), -23.333f, 1e-3);
    EXPECT_NEAR(Controller().MaxRight(), 23.333f, 1e-3);
    EXPECT_NEAR(Controller().MaxBot(), 10.5f, 1e-4);  // 15 - 0.4 x 15 + 1.5
    EXPECT_FLOAT_EQ(Controller().MaxTop(), 45.0f);
}

TEST_F(CameraControllerTest, FollowsTheRocketLookingDownAndStopsAtTheLimits) {
    Build(0);
    EXPECT_NEAR(Controller().MaxBot(), 8.7f, 1e-4);
    EXPECT_FLOAT_EQ(Controller().MaxTop(), 48.0f);
    struct Case {
        Vec2 rocket;
        Vec3 camera;
    };
    const float side = 50.0f - 12.0f * 16.0f / 9.0f;
    // The view's centre is a third of its half-height (4) below the rocket.
    const Case cases[] = {
        {{5.0f, 20.0f}, {5.0f, 16.0f, -10.0f}},
        {{5.0f, 12.0f}, {5.0f, 8.7f, -10.0f}},
        {{-49.0f, 0.0f}, {-side, 8.7f, -10.0f}},
        {{80.0f, 70.0f}, {side, 48.0f, -10.0f}},
    };
    // The rows cover free following (20 - 4 = 16), the lower limit alone (12 - 4 = 8 is raised to
    // 8.7), and both axes held at once in two opposite corners.
    for (const Case& c : cases) {
        RocketObject().SetPosition(c.rocket);
        engine.Frames(1);
        EXPECT_NEAR(CameraAt().x, c.camera.x, 1e-4);
        EXPECT_NEAR(CameraAt().y, c.camera.y, 1e-4);
        EXPECT_EQ(CameraAt().z, -10.0f);
    }
    // At its lowest the bottom fifth of the view is the ground below the field, where the thumbs rest.
    RocketObject().SetPosition(Vec2{0.0f, 3.0f});
    engine.Frames(1);
    // The view then spans 24 units upwards from 8.7 - 12 = -3.3, and (1.5 + 3.3) / 24 = 0.2.
    EXPECT_NEAR(Camera::Main()->WorldToViewport({0.0f, CameraController::kFieldBottom}).y, 0.2f, 1e-5);
}

TEST_F(CameraControllerTest, AViewWiderThanTheFieldSticksToTheRightLimit) {
    Build(1);
    Screen::SetSize(4000, 1000);  // 15 x 4 = 60 > 50
    for (const float x : {-40.0f, 0.0f, 40.0f}) {
        RocketObject().SetPosition(Vec2{x, 30.0f});
        engine.Frames(1);
        // The limits have crossed: left is -50 + 60 = 10 and right is 50 - 60 = -10. Whatever the
        // rocket's x, the right one has the last word and the camera stands at -10.
        EXPECT_GT(Controller().MaxLeft(), Controller().MaxRight());
        EXPECT_FLOAT_EQ(CameraAt().x, Controller().MaxRight());
    }
}

TEST_F(CameraControllerTest, ShakesAddUpAndRunOut) {
    Build(0);
    EXPECT_FLOAT_EQ(CameraController::OneFrame, 0.0f);
    // The powers add up while both shakes run, 0.5 + 0.5 = 1, and each is taken off when its own
    // time is up: the first after 0.1 s, the second after 1 s.
    Controller().StartShake(0.5f, 0.1f);
    Controller().StartShake(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(Controller().Power(), 1.0f);
    engine.Seconds(0.1);
    EXPECT_FLOAT_EQ(Controller().Power(), 0.5f);
    engine.Seconds(0.9);
    EXPECT_FLOAT_EQ(Controller().Power(), 0.0f);

    // An engine's shake of one frame moves the view in the next frame, then ends; the view passes the lower limits
    // by at most the shake and never the upper ones.
    RocketObject().SetPosition(Vec2{-49.0f, 0.0f});
    float least = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Controller().StartShake(0.04f, CameraController::OneFrame);
        engine.Frames(1);
        least = std::min(least, CameraAt().y - Controller().MaxBot());
        EXPECT_GE(CameraAt().y, Controller().MaxBot() - 0.04f - 1e-4);
        EXPECT_GE(CameraAt().x, Controller().MaxLeft() - 0.04f - 1e-4);
    }
    EXPECT_LT(least, -0.01f) << "the shake moves the view";
    EXPECT_NEAR(Controller().Power(), 0.0f, 1e-6) << "each one-frame shake ended in the next frame";
    // This target lies beyond both the right and the upper limit, so a shake that pushed the view
    // outward would show as a breach.
    RocketObject().SetPosition(Vec2{80.0f, 80.0f});
    for (int i = 0; i < 50; ++i) {
        Controller().StartShake(0.5f, 0.0f);
        engine.Frames(1);
        EXPECT_LE(CameraAt().x, Controller().MaxRight());
        EXPECT_LE(CameraAt().y, Controller().MaxTop());
    }
}

TEST_F(CameraControllerTest, WithoutARocketTheCameraStaysAndAHiddenRocketIsStillFollowed) {
    Build(0, 0, false);
    engine.Frames(3);
    EXPECT_EQ(CameraAt(), (Vec3{0.0f, 0.0f, -10.0f}));

    // This rocket gets no tag and arrives after frames have already run, so following may depend
    // neither on the tag nor on a rocket found at the start.
    GameObject& rocket = engine->ActiveScene().CreateObject("Rocket");
    rocket.AddComponent<Rocket>();
    rocket.SetPosition(Vec2{4.0f, 20.0f});
    engine.Frames(2);
    EXPECT_EQ(CameraAt(), (Vec3{4.0f, 16.0f, -10.0f}));
    // A crashed rocket is deactivated but still there: the view stays on where it vanished.
    rocket.SetActive(false);
    rocket.SetPosition(Vec2{-3.0f, 22.0f});
    engine.Frames(1);
    EXPECT_EQ(CameraAt(), (Vec3{-3.0f, 18.0f, -10.0f}));
}

TEST_F(CameraControllerTest, TutorialLeavesTheCameraAlone) {
    Build(1, 1);
    EXPECT_FALSE(CameraController::Instance);
    RocketObject().SetPosition(Vec2{5.0f, 20.0f});
    engine.Frames(2);
    EXPECT_EQ(CameraAt(), (Vec3{0.0f, 0.0f, -10.0f}));
    EXPECT_FLOAT_EQ(Camera::Main()->OrthographicSize(), Camera::Data{}.orthographicSize) << "zoom 1 would be 15";
}

TEST_F(CameraControllerTest, ASecondControllerRemovesItselfAndADamagedZoomIsKeptInRange) {
    LogCapture log;
    Build(7);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"CameraZoom\" holds 7"));
    EXPECT_FLOAT_EQ(Camera::Main()->OrthographicSize(), 15.0f);
    // A Ref turns false when its component is destroyed, which a plain pointer could not show;
    // Instance has to stay with the first controller.
    const Ref<CameraController> second = &engine->ActiveScene().CreateObject("Second").AddComponent<CameraController>();
    const CameraController* first = &Controller();
    engine.Frames(1);
    EXPECT_FALSE(second) << "removed at the end of its first frame";
    EXPECT_EQ(&Controller(), first);
}

}  // namespace
}  // namespace rb
