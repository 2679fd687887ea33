/*
 * Builds the screen for key and gamepad bindings as a tree of widgets: a canvas holding a shade
 * and a card, with one row per action and one button per binding slot. The buttons only pass their
 * device, action and slot on to the UIControlsScreen component, which acts on them; in return this
 * code gives that component pointers to the slot labels and the message line.
 */
#include "content/controls_screen.hpp"

#include <string>

#include "content/menu_widgets.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "ui/menu/ui_controls_screen.hpp"

namespace rb {

namespace {

using menu::Place;

// With the games service's screens: above the menu and its transition covers, below the toasts.
constexpr int kScreenOrder = 950;
constexpr float kRowHeight = 100.0f;
constexpr float kSlotWidth = 280.0f;
constexpr float kFirstRow = -250.0f;
constexpr float kKeysX = 540.0f;  // left edges of the first key and pad columns in the card
constexpr float kPadsX = 1160.0f;

// Anchor and pivot are both the top left corner, so x grows to the right and y is negative going
// down.
Place TopLeft(Vec2 position, Vec2 size) { return {{0.0f, 1.0f}, {0.0f, 1.0f}, position, size}; }

}  // namespace

void OpenControlsScreen() {
    if (UIControlsScreen::Instance) return;
    GameObject& root = Scenes::Active().CreateObject("ControlsScreen");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.data.sortingOrder = kScreenOrder;
    canvas.data.arrowKeysStartFocus = true;
    UIControlsScreen& screen = root.AddComponent<UIControlsScreen>();
    // The button callbacks capture this handle and test it before each use; a plain reference
    // could not tell them that the component is gone.
    const Ref<UIControlsScreen> self(&screen);
    menu::Fill(menu::Cover(root, "Shade"), menu::kShade, 0.0f);
    GameObject& card = menu::Box(root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1840.0f, 1020.0f}});
    menu::Fill(card, menu::kCard);
    menu::Label(menu::Box(card, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {1200.0f, 90.0f}}), "Controls",
                72.0f, TextAlignment::Center, true);
    menu::Label(menu::Box(card, "Keyboard", TopLeft({kKeysX, -140.0f}, {2 * kSlotWidth + 20.0f, 70.0f})), "Keyboard",
                44.0f, TextAlignment::Center, true, menu::kSoftText);
    menu::Label(menu::Box(card, "Gamepad", TopLeft({kPadsX, -140.0f}, {2 * kSlotWidth + 20.0f, 70.0f})), "Gamepad",
                44.0f, TextAlignment::Center, true, menu::kSoftText);

    // The cast needs the actions numbered from 0 without gaps. Row tops step down by 100, to -250,
    // -350, -450, which leaves 14 between rows 86 tall.
    for (std::size_t a = 0; a < kActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        const float y = kFirstRow - static_cast<float>(a) * kRowHeight;
        GameObject& row = menu::Box(card, std::string(ActionKey(action)), TopLeft({60.0f, y}, {1720.0f, 86.0f}));
        menu::Label(menu::Box(row, "Action", TopLeft({0.0f, 0.0f}, {480.0f, 86.0f})), std::string(ActionLabel(action)),
                    44.0f, TextAlignment::Left);
        for (const InputDevice device : {InputDevice::keyboard, InputDevice::gamepad}) {
            const bool keys = device == InputDevice::keyboard;
            for (std::size_t s = 0; s < Bindings::kSlots; ++s) {
                // The column edges are measured in the card, but the slots are children of a row
                // that starts at 60, hence the subtraction: the key slots begin at 540 - 60 = 480
                // and 480 + 300 = 780.
                const float x = (keys ? kKeysX : kPadsX) - 60.0f + static_cast<float>(s) * (kSlotWidth + 20.0f);
                Button& slot = menu::TextButton(
                    row, std::string(keys ? "Key" : "Pad") + std::to_string(s + 1),
                    TopLeft({x, 0.0f}, {kSlotWidth, 86.0f}), "", menu::kInset,
                    [self, device, action, s] {
                        if (self) self->Choose(device, action, s);
                    },
                    34.0f);
                // True for one button only, the first action's first keyboard slot.
                slot.control.mainControl = a == 0 && s == 0 && keys;
                (keys ? screen.data.keys : screen.data.pads)[a][s] = slot.Object().GetComponentInChildren<TextLabel>();
            }
        }
    }

    screen.data.message =
        &menu::Label(menu::Box(card, "Message", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 210.0f}, {1700.0f, 70.0f}}), "",
                     40.0f, TextAlignment::Center, false, menu::kAccent);
    // The two pivots face each other: Reset ends 20 left of the card's centre and Back starts 20
    // right of it, a gap of 40.
    menu::TextButton(card, "Reset", {{0.5f, 0.0f}, {1.0f, 0.0f}, {-20.0f, 60.0f}, {560.0f, 110.0f}},
                     "Reset to defaults", menu::kInset, [self] {
                         if (self) self->ResetToDefaults();
                     });
    menu::TextButton(card, "Back", {{0.5f, 0.0f}, {0.0f, 0.0f}, {20.0f, 60.0f}, {560.0f, 110.0f}}, "Back",
                     menu::kAccent,
                     [self] {
                         if (self) self->Close();
                     })
        .control.readLast = true;
}

}  // namespace rb
