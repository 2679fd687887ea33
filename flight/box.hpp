#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace rb {

// The rocket's cargo box. It picks up the first object tagged "Rock" it touches, carries it, and
// wins the level the moment it touches a platform while loaded.
class Box : public Behaviour<Box> {
public:
    bool IsCollected() const { return isCollected; }
    GameObject* Rock() const { return rock.Get(); }

protected:
    void OnUpdate() override;
    void OnContactBegin(const Contact& contact) override;

private:
    bool isCollected = false;
    Ref<GameObject> rock;
};

}  // namespace rb
