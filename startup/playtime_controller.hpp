#pragma once

#include "platform/core/component.hpp"
#include "platform/core/per_run.hpp"

namespace rb {

// Counts the player's total play time in steps of 10 s of game time and keeps it under "Playtime".
// Exactly one instance may run, since each adds its own steps.
class PlaytimeController : public Behaviour<PlaytimeController> {
public:
    // Total play time in seconds, shared by all instances.
    static PerRun<float> Playtime;

    void UpdatePlaytime();

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace rb
