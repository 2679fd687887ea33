#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/render/camera.hpp"

namespace rb {

// Drives the game scene's camera: sizes the view from the zoom setting, keeps it centred on the
// rocket inside the playing field, and shakes it while shakes run.
class CameraController : public Behaviour<CameraController> {
public:
    // The playing field, world units; the view stays inside it at the sides and the top, apart from
    // the shake.
    static constexpr float kFieldLeft = -50.0f;
    static constexpr float kFieldRight = 50.0f;
    static constexpr float kFieldBottom = 1.5f;
    static constexpr float kFieldTop = 60.0f;
    // At its lowest the view shows this share of its height below the field: the ground the levels
    // stand on. The movement buttons in the lower corners rest on it, clear of a pad on the ground
    // and of a rocket standing there.
    static constexpr float kGroundShare = 0.2f;
    // The view looks this share of its half-height below the rocket: a lander watches the ground
    // it comes down to, and a pad far off at the bottom of the view sits above the thumbs.
    static constexpr float kLookDown = 1.0f / 3.0f;
    static constexpr float kCameraZ = -10.0f;

    static Ref<CameraController> Instance;
    // The shake time the rocket's engines use: the whole seconds of one frame at the target rate
    // (0 at 60 frames per second, so an engine shake ends at the next frame).
    static float OneFrame;

    struct Data {
        Ref<Camera> mainCamera;  // empty: the main camera
    } data;

    // Adds `power` world units of shake for `time` seconds of game time.
    void StartShake(float power, float time);

    float Power() const { return power; }
    float MaxLeft() const { return maxLeft; }
    float MaxRight() const { return maxRight; }
    float MaxTop() const { return maxTop; }
    float MaxBot() const { return maxBot; }

    void RemapRefs(const CopyMap& map) override { map.Remap(data.mainCamera); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Routine StopShake(float shakePower, float time);
    void ComputeLimits();
    void MoveCamera();

    float maxLeft = 0.0f;
    float maxRight = 0.0f;
    float maxTop = 0.0f;
    float maxBot = 0.0f;
    float power = 0.0f;
    float size = 0.0f;
    float limitsAspect = 0.0f;  // the aspect the limits were computed for
};

}  // namespace rb
