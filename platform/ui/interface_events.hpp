#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/selectable.hpp"

namespace rb {

class GameObject;

// Turns the frame's pointers and keys into the controls' presses, clicks and releases, once a
// frame before the per-frame calls (so a click's handler runs before this frame's OnUpdate).
//
// Pointer: what is drawn on top wins. Every image (unless its raycastTarget is off) and every
// control is a place a pointer can land on; a press landing on a control or on one of its
// descendants goes to that control, a press landing on any other image goes nowhere (a panel's
// backing hides what lies under it). A click is a press let go over the same control.
//
// Keyboard: Tab and Shift+Tab move the focus through the controls in reading order (top to
// bottom, then left to right); the arrow keys move it to the nearest control in their direction
// once the focus is visible (or, on a canvas with arrowKeysStartFocus, to its first control);
// Enter or Space hold and click the focused control. A control can take the focus only while it
// is pressable, focusable, inside the screen and not covered where its centre is. The focus ring
// shows after a key moved the focus and hides at the next pointer press. Escape stays the back
// key, read by the game through Input::BackPressed().
class InterfaceEvents : public EngineSystem {
public:
    // The holder id of the submit key (pointers have ids from 0).
    static constexpr int kSubmitKey = -1;

    void BeforeUpdates() override;

    // The control with the keyboard focus, or nullptr.
    Selectable* Focused() const { return focused.Get(); }
    // The focus ring is shown.
    bool FocusVisible() const { return focusVisible && focused.Get() != nullptr; }
    // Gives `control` the focus and shows the ring (a menu opening a panel can focus its first
    // control); nullptr clears the focus.
    void SetFocus(Selectable* control);

    // The control a pointer at `position` (canvas units) would press, or nullptr; uses the places
    // laid out at the first look this frame.
    Selectable* ControlAt(Vec2 position) const;
    // The controls that can take the focus now, in reading order.
    std::vector<Selectable*> FocusOrder() const;

    // The sound of a click of a button or a switch (a clip's resource path; empty: silent).
    std::string clickSound;
    // Plays the click sound; buttons and switches call it on every click.
    static void PlayClickSound();

    // --- the controls' and canvases' own bookkeeping
    void Add(Selectable& control) { controls.push_back(&control); }
    void Remove(Selectable& control);
    void Add(const Canvas& canvas) { madeCanvases.push_back(&canvas); }
    void Remove(const Canvas& canvas) { std::erase(madeCanvases, &canvas); }

private:
    struct Place {
        Rect rect;  // canvas units
        const GameObject* object = nullptr;
        Selectable* control = nullptr;     // the control a press here reaches, or nullptr
        bool arrowKeysStartFocus = false;  // of its canvas
    };
    // The places of this frame, laid out on the first call: walking and laying out every canvas
    // is the costly part of the pass, and a frame with no pointer, no focus and no focus key never
    // looks.
    const std::vector<Place>& Places() const;
    void CollectPlaces() const;
    // Some live canvas lets an arrow key show the hidden focus. Without one such an arrow key does
    // nothing, so a screen steered with the arrow keys is not laid out at every press.
    bool ArrowKeysCanStartFocus() const;
    void Visit(const GameObject& object, Selectable* control, bool arrowKeys) const;
    void HandlePointers();
    void HandleKeys();
    bool Reachable(const Selectable& control) const;
    void MoveFocusInOrder(int step);
    void MoveFocusToward(Vec2 direction);
    const Place* PlaceOf(const Selectable& control) const;

    static void Press(Selectable& control, int holder);
    static void Release(Selectable& control, int holder, bool over);

    std::vector<Selectable*> controls;        // every live control, in creation order
    std::vector<const Canvas*> madeCanvases;  // every canvas not yet destroyed, live or not
    mutable std::vector<Place> places;        // in drawing order: the last is on top
    mutable bool placesLaidOut = false;       // this frame
    std::map<int, Ref<Selectable>> held;      // what each pointer (and the submit key) holds
    Ref<Selectable> focused;
    bool focusVisible = false;
};

}  // namespace rb
