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
// Keyboard: Tab and Shift+Tab move the focus through the controls in reading order (left to
// right, top to bottom, each panel read whole before the next, its close button last); the arrow
// keys move it to the nearest control in their direction once the focus is visible (or, on a
// canvas with arrowKeysStartFocus, show it); Enter or Space hold and click the focused control. A
// control can take the focus only while it is pressable, focusable, inside the screen and not
// covered where its centre is. When a main control comes into view (its panel slid in, it
// appeared, what covered it went away) the focus goes to it; when the focus is lost with its
// panel, it goes to what came into view nearest to where it was (the same arrow of the next
// stage). The focus ring shows while the keys lead: from the first key that moves or presses
// the focus until the next pointer press. Enter presses the focused control unless a pointer
// was used since the keys last were; then it only shows the ring. Escape stays the back key,
// read by the game through Input::BackPressed().
class InterfaceEvents : public EngineSystem {
public:
    // The holder id of the submit key (pointers have ids from 0).
    static constexpr int kSubmitKey = -1;

    void BeforeUpdates() override;

    // The control with the keyboard focus, or nullptr.
    Selectable* Focused() const { return focused.Get(); }
    // The focus ring is shown.
    bool FocusVisible() const { return lead == Lead::Keys && focused.Get() != nullptr; }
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
    // `frame`: the rectangle the object is laid out in (its parent's, through objects without
    // one); `screen`: the canvas of the running screen.
    void Visit(const GameObject& object, Selectable* control, bool arrowKeys, Rect frame, Rect screen) const;
    void HandlePointers();
    // Moves the focus to a main control that came into view, or after a lost focus to what came
    // into view in its place.
    void FollowTheView();
    void HandleKeys();
    bool Reachable(const Selectable& control) const;
    bool Reachable(const Place& place) const;
    void MoveFocusInOrder(int step);
    void MoveFocusToward(Vec2 direction);
    const Place* PlaceOf(const Selectable& control) const;
    // The places of the controls that can take the focus now, in reading order.
    std::vector<const Place*> FocusPlaces() const;

    static void Press(Selectable& control, int holder);
    static void Release(Selectable& control, int holder, bool over);

    std::vector<Selectable*> controls;                   // every live control, in creation order
    std::vector<const Canvas*> madeCanvases;             // every canvas not yet destroyed, live or not
    mutable std::vector<Place> places;                   // in drawing order: the last is on top
    mutable std::vector<const GameObject*> canvasRoots;  // the canvases' objects, in drawing order
    mutable bool placesLaidOut = false;                  // this frame
    std::map<int, Ref<Selectable>> held;                 // what each pointer (and the submit key) holds
    Ref<Selectable> focused;
    // Which hand leads: the keys show the focus ring, a pointer press hides it.
    enum class Lead { None, Keys, Pointer } lead = Lead::None;
    // The controls that could take the focus in a frame, with their places.
    struct InView {
        Ref<Selectable> control;
        Rect rect;
        friend bool operator==(const InView& a, const InView& b) { return a.control == b.control && a.rect == b.rect; }
    };
    std::vector<InView> lastView;     // of the frame before
    std::vector<InView> settledView;  // the last view that stood still
    Vec2 focusPlace;                  // the centre of the focused control when last seen, canvas units
    bool focusLost = false;           // the focus went out of view since the last settled view
};

}  // namespace rb
