#pragma once

#include <cstddef>
#include <optional>

#include "flight/replay.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace rb {

// The player's best landing of the level, flown beside the rocket: its object (a translucent
// copy of the rocket's looks) takes, at every physics step of the flight, the pose the hull had
// at that step of the best replay, and stays where that landing ended. Only a flight the player
// flies has one, only while the preference "Ghost" is 1 and the level has a best landing this
// game can fly; otherwise its object is inactive.
class Ghost : public Behaviour<Ghost> {
public:
    static Ref<Ghost> Instance;

    // The landing it flies; nothing when it shows none.
    const std::optional<Replay>& Best() const { return best; }
    // Puts the object where the best landing was after `steps` physics steps.
    void FollowTo(std::size_t steps);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    std::optional<Replay> best;
};

}  // namespace rb
