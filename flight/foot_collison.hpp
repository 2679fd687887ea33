#pragma once

#include "platform/core/component.hpp"

namespace rb {

// A landing foot of the rocket. Its contacts are its own: standing on a platform starts the
// rocket's stay there, and the first touch after every lift-off shakes the camera by the speed.
class FootCollison : public Behaviour<FootCollison> {
protected:
    void OnContactBegin(const Contact& contact) override;
    void OnContactEnd(const Contact& contact) override;

private:
    bool isLanded = false;
};

}  // namespace rb
