#pragma once

#include "platform/core/component.hpp"

namespace rb {

// Removes its meteorite 10 s after the meteorite's first frame, and makes it knock on what it hits.
class MeteoritController : public Behaviour<MeteoritController> {
public:
    static constexpr float kLifetime = 10.0f;  // seconds

    void DestroySelf();

protected:
    void OnStart() override;
    void OnContactBegin(const Contact& contact) override;
};

}  // namespace rb
