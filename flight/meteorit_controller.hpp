#pragma once

#include "platform/core/component.hpp"

namespace rb {

// Removes its meteorite 10 s after the meteorite's first frame.
class MeteoritController : public Behaviour<MeteoritController> {
public:
    static constexpr float kLifetime = 10.0f;  // seconds

    void DestroySelf();

protected:
    void OnStart() override;
};

}  // namespace rb
