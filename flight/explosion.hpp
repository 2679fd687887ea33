#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace rb {

class Animator;

// A one-off explosion: plays its animation and removes itself once the animation's first layer
// reaches the state "done".
class Explosion : public Behaviour<Explosion> {
public:
    static constexpr const char* kTemplatePath = "Explosion";
    static constexpr const char* kDoneState = "done";

    // Shows an explosion two units above `pos`.
    static void CreateExplosion(Vec3 pos);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<Animator> animator;
};

}  // namespace rb
