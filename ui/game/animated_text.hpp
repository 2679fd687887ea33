#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// A short text at a point of the world that drifts up and to the right, fades, and removes itself
// after 2 s (fuel warnings, the landing count-down, praise).
class AnimatedText : public Behaviour<AnimatedText> {
public:
    static constexpr const char* kTemplatePath = "AnimatedText";
    // Per frame, not per second: at 60 frames per second the text is gone after 90 frames.
    static constexpr float kFadePerFrame = 0.011111111f;
    static constexpr float kDriftPerFrame = 0.01f;  // world units right and up
    static constexpr float kLifetime = 2.0f;        // seconds

    // Shows `text` floating from the world point `pos`.
    static void ShowText(Vec2 pos, const std::string& text);

    void DestroySelf();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<TextLabel> text;
    Color color;
    float fadeDec = 0.0f;
};

}  // namespace rb
