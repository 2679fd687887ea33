#pragma once

#include <vector>

#include "platform/core/component.hpp"

namespace rb {

// Removes its meteorite 10 s after the meteorite's first frame, and makes it knock on what it hits.
class MeteoritController : public Behaviour<MeteoritController> {
public:
    static constexpr float kLifetime = 10.0f;  // seconds

    void DestroySelf();

    // The meteorites of the running game in the order they were made, so that those flying near
    // the rocket are known without searching the scene.
    static const std::vector<MeteoritController*>& All();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnContactBegin(const Contact& contact) override;
    void OnDestroy() override;
};

}  // namespace rb
