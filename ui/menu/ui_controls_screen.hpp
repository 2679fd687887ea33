#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/input/controls.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// The Controls screen over the menu: every action with its two keys and its two gamepad inputs. A
// press on one of them waits for the next key (or pad input) and puts it there; one that was bound
// elsewhere is swapped and the screen says so. "Reset to defaults" brings the defaults back; the
// back key or the Back button closes the screen. Every change is written to controls.json at once.
class UIControlsScreen : public Behaviour<UIControlsScreen> {
public:
    static Ref<UIControlsScreen> Instance;

    using Row = std::array<Ref<TextLabel>, Bindings::kSlots>;
    struct Data {
        // The label of every place: keyboard rows, then gamepad rows, by action.
        std::array<Row, kActionCount> keys;
        std::array<Row, kActionCount> pads;
        Ref<TextLabel> message;  // what the last press did, or what the screen waits for
    } data;

    void RemapRefs(const CopyMap& map) override {
        for (auto* rows : {&data.keys, &data.pads}) {
            for (Row& row : *rows) {
                for (Ref<TextLabel>& label : row) map.Remap(label);
            }
        }
        map.Remap(data.message);
    }

    // A press on a place: wait for its input; a second press on the same place stops waiting.
    void Choose(InputDevice device, Action action, std::size_t slot);
    void ResetToDefaults();
    void Close();

    bool Waiting() const { return waiting.has_value(); }
    std::string Message() const { return data.message ? data.message->Text() : ""; }

protected:
    void OnCreate() override;
    void OnStart() override { Show(); }
    void OnUpdate() override;

private:
    struct Place {
        InputDevice device;
        Action action;
        std::size_t slot;
        bool operator==(const Place&) const = default;
    };
    void Bind(const std::string& input);
    // Writes every place's label.
    void Show();
    void Say(const std::string& text);

    std::optional<Place> waiting;
    // What was bound last while it is still held: Enter or a pad's A, bound, would otherwise press
    // the focused place again when let go.
    std::string justBound;
    InputDevice justBoundOn = InputDevice::keyboard;
};

}  // namespace rb
