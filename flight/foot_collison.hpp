#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace rb {

// A landing foot of the rocket. Its contacts are its own: standing on a platform starts the
// rocket's stay there, and the first touch after every lift-off shakes the camera by the speed.
class FootCollison : public Behaviour<FootCollison> {
public:
    // The platform this foot stands on; empty while it touches none.
    GameObject* Platform() const { return platform.Get(); }

protected:
    void OnContactBegin(const Contact& contact) override;
    void OnContactEnd(const Contact& contact) override;

private:
    bool isLanded = false;
    Ref<GameObject> platform;
};

}  // namespace rb
