#pragma once

#include "flight/rocket.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace rb {

// Fails the level when the rocket touches the object; every other contact is ignored. Black
// holes and deadly walls are this behaviour under their own names.
template <class Derived>
class DeadlyTouch : public Behaviour<Derived> {
protected:
    void OnContactBegin(const Contact& contact) override {
        if (!contact.other || contact.other->tag != "Rocket") return;
        if (Rocket* rocket = Rocket::Instance.Get()) rocket->LandingFailed();
    }
};

}  // namespace rb
