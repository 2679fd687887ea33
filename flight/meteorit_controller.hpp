#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace rb {

// Takes its meteorite out of the sky 10 s after the meteorite's first frame, and makes it knock on
// what it hits. A meteorite taken out is not destroyed: it rests, inactive, until the spawner
// throws it again as it would throw a new one, so a shower does not make and destroy a body every
// time a meteorite falls.
class MeteoritController : public Behaviour<MeteoritController> {
public:
    static constexpr float kLifetime = 10.0f;  // seconds

    void DestroySelf();

    // The meteorites in the sky in the order they were thrown, so that those flying near the
    // rocket are known without searching the scene.
    static const std::vector<MeteoritController*>& All();

    // A resting meteorite thrown again: at `position`, upright, still, with no trail, last in the
    // scene and in All(), its lifetime starting with its next frame. nullptr when none rests.
    static GameObject* ThrowResting(Vec2 position);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnContactBegin(const Contact& contact) override;
    void OnDestroy() override;
};

}  // namespace rb
