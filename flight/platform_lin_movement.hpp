#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace rb {

class Rigidbody2D;

// Slides its kinematic body back and forth by velocity: (amplitude * sin(phase)) along x or y,
// the phase advancing by `speed` every frame.
class PlatformLinMovement : public Behaviour<PlatformLinMovement> {
public:
    struct Data {
        float amplitude = 0.0f;  // peak speed, world units per second
        bool moveHori = true;    // along x; false: along y
        float speed = 0.0f;      // radians of phase per frame
    } data;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<Rigidbody2D> rb;
    float time = 0.0f;
};

}  // namespace rb
