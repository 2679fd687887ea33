#include "content/message_templates.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "ui/game/animated_text.hpp"
#include "ui/game/toast.hpp"

namespace rb {

namespace {

RectTransform& Stretch(GameObject& object, Vec2 inset) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.data.anchorMin = {0.0f, 0.0f};
    rect.data.anchorMax = {1.0f, 1.0f};
    rect.data.sizeDelta = {-2.0f * inset.x, -2.0f * inset.y};
    return rect;
}

}  // namespace

void BuildAnimatedTextTemplate(GameObject& root) {
    // World units: about a twentieth of the phone-sized view's 24 units of height, standing above
    // the point it is shown at, so that it clears the rocket's nose.
    TextLabel& label = AddTextLabel(root, "", 1.3f, TextAlignment::Bottom, true, Color{1.0f, 1.0f, 1.0f, 1.0f});
    label.data.offset = {0.0f, 1.5f};
    label.data.gradient = {true, Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f},
                           Color{1.0f, 0.86f, 0.45f, 1.0f}, Color{1.0f, 0.86f, 0.45f, 1.0f}};
    label.data.outline = 0.1f;
    label.data.outlineColor = Color{0.12f, 0.05f, 0.16f, 0.85f};
    label.data.sortingOrder = 100;
    root.AddComponent<AnimatedText>();
}

void BuildToastMessageTemplate(GameObject& root) {
    root.tag = Toast::kTag;
    // Shown above every other interface, without a parent canvas.
    root.AddComponent<Canvas>().data.sortingOrder = 1000;

    GameObject& box = root.CreateChild("MessageBox");
    RectTransform& boxRect = box.AddComponent<RectTransform>();
    boxRect.data.sizeDelta = {960.0f, 112.0f};
    Toast::SetPosition(boxRect, Toast::Position::bottom);
    Image& backing = box.AddComponent<Image>();
    backing.data.color = Color{0.07f, 0.05f, 0.11f, 0.86f};
    backing.data.cornerRadius = 36.0f;
    // A message never stops a press meant for the buttons it covers.
    backing.data.raycastTarget = false;

    GameObject& content = box.CreateChild("Content");
    Stretch(content, {36.0f, 12.0f});
    GameObject& text = content.CreateChild("Text");
    Stretch(text, {0.0f, 0.0f});
    AddTextLabel(text, "", 46.0f, TextAlignment::Center, false, Color{1.0f, 1.0f, 1.0f, 1.0f}).data.shrinkToFit = true;
}

}  // namespace rb
