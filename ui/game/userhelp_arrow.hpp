#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// Hovers above the rocket, points at what the player has to reach (the rock while one waits to be
// fetched, then the landing platform) and shows a distance figure followed by "m". Its picture
// points along the object's negative x axis. Where hovering above would hide it behind the info
// panel (or above the screen's top), it hovers as far below the rocket, its figure beneath it.
class UserhelpArrow : public Behaviour<UserhelpArrow> {
public:
    static Ref<UserhelpArrow> Instance;

    // World units above (or below) the rocket's origin.
    static constexpr float kHeightAboveRocket = 3.5f;
    // World units from the arrow's centre to the far edge of its distance figure.
    static constexpr float kFigureReach = 1.8f;

    // The box picked up the rock: from now on the arrow points at the platform.
    void CollectedRock();

    GameObject* Target() const { return target.Get(); }
    bool Below() const { return below; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<GameObject> platform;
    Ref<GameObject> rock;
    Ref<GameObject> target;
    Ref<TextLabel> label;
    bool below = false;

    // Whether the arrow above the rocket at `rocket` would reach behind the info panel.
    bool HiddenAbove(Vec3 rocket, float margin) const;
    void PlaceBelow(bool under);
};

}  // namespace rb
