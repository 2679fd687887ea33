#include "ui/game/animated_text.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace rb {

void AnimatedText::ShowText(Vec2 pos, const std::string& text) {
    const GameObject* original = Resources::Template(kTemplatePath);
    if (original == nullptr || original->GetComponent<TextLabel>() == nullptr) {
        Log::Error("no floating-text template with a text label at \"" + std::string(kTemplatePath) + "\"");
        return;
    }
    GameObject& copy = Instantiate(*original, pos, 0.0f);
    // In front of the level (z 0) and behind the camera (z -10).
    copy.SetPosition(Vec3{pos.x, pos.y, -9.0f});
    copy.GetComponent<TextLabel>()->SetText(text);
}

void AnimatedText::OnStart() {
    text = Object().GetComponent<TextLabel>();
    color = text->GetColor();
    fadeDec = kFadePerFrame;
    Invoke("DestroySelf", kLifetime, [this] { DestroySelf(); });
}

void AnimatedText::OnUpdate() {
    GameObject& object = Object();
    const Vec2 step = object.Right() * kDriftPerFrame + object.Up() * kDriftPerFrame;
    const Vec3 at = object.Position();
    object.SetPosition(Vec3{at.x + step.x, at.y + step.y, at.z});
    color.a -= fadeDec;
    if (text) text->SetColor(color);
}

void AnimatedText::DestroySelf() { Destroy(Object()); }

}  // namespace rb
