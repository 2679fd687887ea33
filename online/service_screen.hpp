#pragma once

#include "platform/core/component.hpp"

namespace rb {

// A screen of the games service over the game (its leaderboards, its achievements): the back key
// or its close button takes it away.
class ServiceScreen : public Behaviour<ServiceScreen> {
public:
    void Close();

protected:
    void OnUpdate() override;
};

}  // namespace rb
