#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// Hovers above the rocket, points at what the player has to reach (the rock while one waits to be
// fetched, then the landing platform) and shows a distance figure followed by "m". Its picture
// points along the object's negative x axis.
class UserhelpArrow : public Behaviour<UserhelpArrow> {
public:
    static Ref<UserhelpArrow> Instance;

    // World units above the rocket's origin.
    static constexpr float kHeightAboveRocket = 3.5f;

    // The box picked up the rock: from now on the arrow points at the platform.
    void CollectedRock();

    GameObject* Target() const { return target.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<GameObject> platform;
    Ref<GameObject> rock;
    Ref<GameObject> target;
    Ref<TextLabel> label;
};

}  // namespace rb
