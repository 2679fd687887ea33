#pragma once

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// The count-down of a house advertisement shown full screen. An interstitial can be closed once its
// time has run out; a rewarded video ends by itself when its time has run out, which earns the
// reward. Counts real time: pausing the game does not hold an advertisement. The close button
// takes the keyboard focus when it shows, and the back key closes what may be closed.
class HouseAdPanel : public Behaviour<HouseAdPanel> {
public:
    enum class Kind { interstitial, rewarded };

    struct Data {
        Kind kind = Kind::interstitial;
        float seconds = 3.0f;
        Ref<TextLabel> countdown;
        Ref<GameObject> closeButton;  // shown once an interstitial may be closed
    } data;

    void RemapRefs(const CopyMap& map) override {
        map.Remap(data.countdown);
        map.Remap(data.closeButton);
    }

    // Called once, when the panel goes: closed, or its count-down over.
    std::function<void()> onDone;

    // The close button of an interstitial; nothing before its time has run out.
    void Close();
    float SecondsLeft() const { return secondsLeft; }

    // The count-down's text for `seconds` left, whole seconds rounded up.
    static std::string CountdownText(Kind kind, float seconds);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Finish();

    float secondsLeft = 0.0f;
    bool finished = false;
};

}  // namespace rb
