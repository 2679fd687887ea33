/*
 * Builds the menu's interface out of small steps: each helper adds a child object, a rectangle, a
 * picture or a text and returns a reference, so that calls nest and the caller can still adjust
 * the result. Box and Cover make the placed children, Fill and PictureFill paint them, and both
 * kinds of button go through RoundButton before getting their text or icon. An object gets its
 * rectangle before its image, and ButtonLabel relies on the rectangle that Cover put on the text's
 * child.
 */
#include "content/menu_widgets.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace rb::menu {

RectTransform& PlaceRect(GameObject& object, const Place& place) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    // With both anchors on one point the parent's size plays no part, so sizeDelta is the
    // rectangle's own size.
    rect.data.anchorMin = rect.data.anchorMax = place.anchor;
    rect.data.pivot = place.pivot;
    rect.data.anchoredPosition = place.position;
    rect.data.sizeDelta = place.size;
    return rect;
}

RectTransform& CoverRect(GameObject& object) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    // Anchors on opposite corners tie the size to the parent's; sizeDelta is then what is added to
    // it, so zero means an exact fit.
    rect.data.anchorMin = {0.0f, 0.0f};
    rect.data.anchorMax = {1.0f, 1.0f};
    rect.data.sizeDelta = {0.0f, 0.0f};
    return rect;
}

GameObject& Box(GameObject& parent, std::string name, const Place& place) {
    GameObject& object = parent.CreateChild(std::move(name));
    PlaceRect(object, place);
    return object;
}

GameObject& Cover(GameObject& parent, std::string name) {
    GameObject& object = parent.CreateChild(std::move(name));
    CoverRect(object);
    return object;
}

Image& Fill(GameObject& object, Color color, float radius) {
    Image& image = object.AddComponent<Image>();
    image.data.color = color;
    image.data.cornerRadius = radius;
    return image;
}

Image& PictureFill(GameObject& object, const std::string& picturePath, Color color) {
    Image& image = object.AddComponent<Image>();
    image.data.color = color;
    image.data.picture = Resources::LoadPicture(picturePath);
    return image;
}

TextLabel& Label(GameObject& object, std::string text, float fontSize, TextAlignment alignment, bool bold,
                 Color color) {
    TextLabel& label = AddTextLabel(Cover(object, "Text"), std::move(text), fontSize, alignment, bold, color);
    label.data.shrinkToFit = true;
    return label;
}

TextLabel& ButtonLabel(GameObject& button, std::string text, float fontSize, float cornerRadius) {
    TextLabel& label = Label(button, std::move(text), fontSize, TextAlignment::Center, true);
    // Half the radius on each side: where a pill's end has curved in by about a seventh of its height.
    label.Object().GetComponent<RectTransform>()->data.sizeDelta.x = -cornerRadius;
    return label;
}

namespace {

Button& RoundButton(GameObject& parent, std::string name, const Place& place, Color color,
                    std::function<void()> onClick) {
    GameObject& object = Box(parent, std::move(name), place);
    // The radius stops at half the shorter side: a 90 x 90 button keeps 28, one 40 high gets 20.
    Fill(object, color, std::min(kRound, 0.5f * std::min(place.size.x, place.size.y)));
    Button& button = object.AddComponent<Button>();
    // An empty function adds no listener; the caller can attach its own to the returned button.
    if (onClick) button.AddListener(std::move(onClick));
    return button;
}

}  // namespace

Button& TextButton(GameObject& parent, std::string name, const Place& place, std::string text, Color color,
                   std::function<void()> onClick, float fontSize) {
    Button& button = RoundButton(parent, std::move(name), place, color, std::move(onClick));
    // The radius is read back from the image, since RoundButton may have cut it below kRound.
    ButtonLabel(button.Object(), std::move(text), fontSize, button.Object().GetComponent<Image>()->data.cornerRadius)
        .data.outline = 0.06f;
    return button;
}

Button& IconButton(GameObject& parent, std::string name, const Place& place, const std::string& icon, Color color,
                   std::function<void()> onClick) {
    Button& button = RoundButton(parent, std::move(name), place, color, std::move(onClick));
    Icon(button.Object(), icon);
    return button;
}

GameObject& Icon(GameObject& object, const std::string& icon, float share, Color color) {
    GameObject& glyph = object.CreateChild("Icon");
    RectTransform& rect = glyph.AddComponent<RectTransform>();
    // The anchors lie `share` apart around the middle: 0.6 gives 0.2 to 0.8 on both axes, so a 100
    // x 200 button gets a 60 x 120 icon.
    rect.data.anchorMin = {0.5f - share * 0.5f, 0.5f - share * 0.5f};
    rect.data.anchorMax = {0.5f + share * 0.5f, 0.5f + share * 0.5f};
    rect.data.sizeDelta = {0.0f, 0.0f};
    PictureFill(glyph, icon, color);
    return glyph;
}

}  // namespace rb::menu
