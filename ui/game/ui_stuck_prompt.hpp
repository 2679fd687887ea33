#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// "Stuck? Press R to restart", with the restart key as the player has bound it; without a key,
// only "Stuck?" over the prompt's Restart button.
std::string StuckPromptText(std::string_view restartKey);

// A way out of a flight that has come to rest where it cannot be won: once the rocket has rested
// off the platform for kRestSeconds, or rests with an empty tank, the prompt shows the restart key
// and a Restart button for touch. The level goes on meanwhile, so the player may still wiggle free;
// the prompt goes as soon as the rocket moves again, stands on the platform or the level is decided.
class UIStuckPrompt : public Behaviour<UIStuckPrompt> {
public:
    static constexpr float kRestSeconds = 3.0f;
    // Resting: no engine fires and the hull moves slower than this (world units per second) and
    // turns slower than kRestSpin (radians per second). A hovering rocket fires its main engine
    // every few steps, so only a rocket that something holds up rests for long.
    static constexpr float kRestSpeed = 0.1f;
    static constexpr float kRestSpin = 0.1f;
    // With an empty tank nothing can free the rocket: the prompt comes after this short rest, long
    // enough that the top of a bounce does not count.
    static constexpr float kEmptyTankRestSeconds = 0.5f;

    struct Data {
        Ref<GameObject> prompt;  // shown and hidden as a whole
        Ref<TextLabel> text;
    } data;

    void RemapRefs(const CopyMap& map) override {
        map.Remap(data.prompt);
        map.Remap(data.text);
    }

    bool Shown() const { return shown; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(bool on);

    float restTime = 0.0f;  // seconds of game time the rocket has rested off the platform
    bool shown = false;
};

}  // namespace rb
