#pragma once

#include <functional>
#include <string>

#include "platform/core/math.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

class GameObject;

// Building blocks of the menu's interface, in canvas units of the 1920 x 1080 reference screen.
namespace menu {

// The menu's colours.
inline constexpr Color kCard{0.07f, 0.05f, 0.11f, 1.0f};
inline constexpr Color kInset{0.16f, 0.13f, 0.22f, 1.0f};
inline constexpr Color kAccent{0.99f, 0.6f, 0.24f, 1.0f};
inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kSoftText{0.82f, 0.78f, 0.9f, 1.0f};
inline constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr float kRound = 28.0f;  // corner radius of cards and buttons

// Where a rectangle sits in its parent: the point of the parent (0..1) it hangs from, which point
// of itself hangs there (0..1), how far from that point, and its size.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100.0f, 100.0f};
};

// Gives `object` a screen rectangle at `place`.
RectTransform& PlaceRect(GameObject& object, const Place& place);
// Gives `object` a screen rectangle that covers the whole of its parent's.
RectTransform& CoverRect(GameObject& object);
// A child with a screen rectangle at `place`.
GameObject& Box(GameObject& parent, std::string name, const Place& place);
// A child that covers the whole of its parent.
GameObject& Cover(GameObject& parent, std::string name);
// A plain fill (rounded by `radius`) or a tinted picture.
Image& Fill(GameObject& object, Color color, float radius = kRound);
Image& PictureFill(GameObject& object, const std::string& picturePath, Color color = kText);
// A text on its own child covering `object`.
TextLabel& Label(GameObject& object, std::string text, float fontSize, TextAlignment alignment = TextAlignment::Center,
                 bool bold = false, Color color = kText);
// A button's text: like Label, but kept off the button's rounded ends (`cornerRadius`), so a long
// text shrinks before it reaches the edge.
TextLabel& ButtonLabel(GameObject& button, std::string text, float fontSize, float cornerRadius);
// A rounded button with a text, calling `onClick`.
Button& TextButton(GameObject& parent, std::string name, const Place& place, std::string text, Color color,
                   std::function<void()> onClick, float fontSize = 48.0f);
// A rounded button showing an icon, calling `onClick`.
Button& IconButton(GameObject& parent, std::string name, const Place& place, const std::string& icon, Color color,
                   std::function<void()> onClick);
// An icon on a child filling `share` of `object`'s rectangle, centred.
GameObject& Icon(GameObject& object, const std::string& icon, float share = 0.6f, Color color = kText);

}  // namespace menu
}  // namespace rb
