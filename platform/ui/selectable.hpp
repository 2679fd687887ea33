#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace rb {

// How a control looks in each state: a tint multiplied into the colours of its whole subtree
// (images and labels), so one setting dims a button together with its label and icon.
struct ControlLooks {
    Color normal{0.92f, 0.92f, 0.92f, 1.0f};
    Color hover{1.0f, 1.0f, 1.0f, 1.0f};  // the mouse is over it, or the keyboard focus is on it
    Color pressed{0.72f, 0.72f, 0.76f, 1.0f};
    Color disabled{0.55f, 0.55f, 0.6f, 0.5f};  // not pressable
};

// What every interface control shares: the pressable flag, the looks, keyboard focus, and being
// held by pointers or the submit key. The control's place is its object's screen rectangle; a
// press anywhere on it (its images included) reaches it. The interface events (InterfaceEvents)
// drive it; a control never reads the input itself.
class Selectable : public Component {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    explicit Selectable(const ComponentType& type) : Component(type) {}

    // Scene data shared by all controls; copies of a template carry it over.
    struct Common {
        bool interactable = true;  // the pressable flag: false looks disabled and ignores every input
        bool focusable = true;     // reached by Tab and the arrow keys
        // The main control of its panel: the focus goes to it when it comes into view (a panel
        // slides in, a button appears, what covered it goes away).
        bool mainControl = false;
        // A close button: read last among the controls of its panel.
        bool readLast = false;
        ControlLooks looks;
    } control;

    bool IsInteractable() const { return control.interactable; }
    // Makes the control pressable or not; taking it away lets go of a hold without a click.
    void SetInteractable(bool interactable);
    // The state its looks show this frame.
    State CurrentState() const;
    // The tint of the current state.
    Color Tint() const;
    // Held by at least one pointer or by the submit key.
    bool IsHeld() const { return !holders.empty(); }

protected:
    // The first pointer (or the submit key) went down on the control.
    virtual void OnPress() {}
    // The last holder let go, wherever it is now, or the hold was cancelled (the control was made
    // unpressable, deactivated or destroyed).
    virtual void OnRelease() {}
    // A holder let go over the control (the submit key counts as over the control it focuses).
    // Called after OnRelease. It may destroy or deactivate the control or load a scene.
    virtual void OnClick() {}

    void OnCreate() final;
    void OnActiveChanged(bool active) final;
    void OnDestroy() final;

private:
    friend class InterfaceEvents;
    // Lets go of every holder without a click.
    void CancelHold();

    std::vector<int> holders;  // pointer ids; InterfaceEvents::kSubmitKey for the key
    bool hovered = false;
    bool pressedLook = false;
};

// Base of the concrete controls: copies carry the control's own `data` and the shared `control`.
template <class Derived>
class SelectableBehaviour : public Selectable {
public:
    using LookupBase = Selectable;
    SelectableBehaviour() : Selectable(ComponentTypeOf<Derived>::type) {}
    std::unique_ptr<Component> CloneData() const override {
        auto copy = std::make_unique<Derived>();
        copy->data = static_cast<const Derived&>(*this).data;
        copy->control = control;
        return copy;
    }
};

}  // namespace rb
