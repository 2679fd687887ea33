#include "platform/ui/interface_events.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/audio.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace rb {

namespace {

constexpr float kClickVolume = 0.5f;

bool Contains(Rect r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// Asked of every object of every canvas each time the places are laid out: no list is made.
template <class T>
T* LiveComponent(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (T* typed = ComponentCast<T>(component.get()); typed != nullptr && typed->IsLive()) return typed;
    }
    return nullptr;
}

}  // namespace

void InterfaceEvents::Remove(Selectable& control) {
    std::erase(controls, &control);
    std::erase_if(places, [&](const Place& p) { return p.control == &control; });
}

void InterfaceEvents::SetFocus(Selectable* control) {
    focused = control;
    if (control != nullptr) lead = Lead::Keys;
}

void InterfaceEvents::BeforeUpdates() {
    placesLaidOut = false;
    HandlePointers();
    FollowTheView();
    HandleKeys();
}

// ---------------------------------------------------------------- places

const std::vector<InterfaceEvents::Place>& InterfaceEvents::Places() const {
    if (!placesLaidOut) {
        CollectPlaces();
        placesLaidOut = true;
    }
    return places;
}

void InterfaceEvents::CollectPlaces() const {
    places.clear();
    Engine& engine = Engine::Current();
    // Canvases count as the drawing finds them: the first live canvas on a path from the top of a
    // live scene. They are taken from the list of made ones, not searched for through the scenes,
    // whose other objects (a shower's meteorites) are many. Each is put in the walk's order by its
    // path: its scene, then the sibling index of every object from the top down.
    struct Found {
        const Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Found> found;
    for (const Canvas* canvas : madeCanvases) {
        const GameObject& object = canvas->Object();
        if (LiveComponent<Canvas>(object) != canvas) continue;
        std::vector<int> path{object.SiblingIndex()};
        bool outermost = true;
        for (const GameObject* above = object.Parent(); above != nullptr && outermost; above = above->Parent()) {
            outermost = LiveComponent<Canvas>(*above) == nullptr;
            path.push_back(above->SiblingIndex());
        }
        if (!outermost) continue;
        path.push_back(object.GetScene() == &engine.PersistentScene() ? 1 : 0);
        std::reverse(path.begin(), path.end());
        found.push_back({canvas, std::move(path)});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.canvas->data.sortingOrder != b.canvas->data.sortingOrder) {
            return a.canvas->data.sortingOrder < b.canvas->data.sortingOrder;
        }
        return a.path < b.path;
    });
    canvasRoots.clear();
    const Rect screen = Canvas::ScreenRect();
    for (const Found& f : found) {
        canvasRoots.push_back(&f.canvas->Object());
        Visit(f.canvas->Object(), nullptr, f.canvas->data.arrowKeysStartFocus, screen, screen);
    }
}

void InterfaceEvents::Visit(const GameObject& object, Selectable* control, bool arrowKeys, Rect frame,
                            Rect screen) const {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // What the walk asks of the object's components, found in one pass over them: its rectangle
    // and whether it holds a canvas (of those not destroyed), and its first live rectangle, control
    // and image.
    const RectTransform* layout = nullptr;
    bool canvas = false;
    const RectTransform* rect = nullptr;
    Selectable* own = nullptr;
    const Image* image = nullptr;
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) continue;
        const bool live = component->IsLive();
        if (const auto* r = ComponentCast<RectTransform>(component.get())) {
            if (layout == nullptr) layout = r;
            if (live && rect == nullptr) rect = r;
        } else if (ComponentCast<Canvas>(component.get()) != nullptr) {
            canvas = true;
        } else if (auto* s = ComponentCast<Selectable>(component.get())) {
            if (live && own == nullptr) own = s;
        } else if (const auto* i = ComponentCast<Image>(component.get())) {
            if (live && image == nullptr) image = i;
        }
    }
    // Laid out from the top down, as RectTransform::CanvasRect lays out from the bottom up: a
    // canvas is the whole screen, a rectangle lies in the frame of the objects above it, and its
    // children lie in it.
    if (canvas) {
        frame = screen;
    } else if (layout != nullptr) {
        frame = layout->LayOut(frame);
    }
    if (rect != nullptr) {
        if (own != nullptr) control = own;
        if (own != nullptr || (image != nullptr && image->data.raycastTarget)) {
            places.push_back({rect == layout ? frame : rect->CanvasRect(), &object, control, arrowKeys});
        }
    }
    for (const auto& child : object.Children()) Visit(*child, control, arrowKeys, frame, screen);
}

Selectable* InterfaceEvents::ControlAt(Vec2 position) const {
    const std::vector<Place>& laidOut = Places();
    for (auto it = laidOut.rbegin(); it != laidOut.rend(); ++it) {
        if (Contains(it->rect, position)) return it->control;
    }
    return nullptr;
}

const InterfaceEvents::Place* InterfaceEvents::PlaceOf(const Selectable& control) const {
    for (const Place& place : Places()) {
        if (place.object == &control.Object()) return &place;
    }
    return nullptr;
}

void InterfaceEvents::PlayClickSound() {
    const std::string& path = Engine::Current().System<InterfaceEvents>().clickSound;
    if (!path.empty()) Audio::PlayEffect(Audio::Clip(path), kClickVolume);
}

// ---------------------------------------------------------------- pointers

void InterfaceEvents::Press(Selectable& control, int holder) {
    if (!control.IsInteractable() || !control.IsLive()) return;
    const bool first = control.holders.empty();
    control.holders.push_back(holder);
    if (first) control.OnPress();
}

void InterfaceEvents::Release(Selectable& control, int holder, bool over) {
    const auto it = std::find(control.holders.begin(), control.holders.end(), holder);
    if (it == control.holders.end()) return;  // the hold was cancelled meanwhile
    control.holders.erase(it);
    if (control.holders.empty()) {
        control.pressedLook = false;
        control.OnRelease();
    }
    if (over && control.IsInteractable() && control.IsLive()) control.OnClick();
}

void InterfaceEvents::HandlePointers() {
    for (Selectable* control : controls) {
        control->hovered = false;
        control->pressedLook = false;
    }
    const std::vector<PointerState> pointers = Engine::Current().input.pointers;
    for (const PointerState& pointer : pointers) {
        Selectable* over = ControlAt(pointer.position);
        if (pointer.pressed) {
            lead = Lead::Pointer;
            if (over != nullptr && over->IsInteractable() && over->IsLive()) {
                held[pointer.id] = over;
                Press(*over, pointer.id);
            }
        }
        const auto hold = held.find(pointer.id);
        Selectable* holding = hold != held.end() ? hold->second.Get() : nullptr;
        if (pointer.released) {
            if (hold != held.end()) held.erase(hold);
            if (holding != nullptr) Release(*holding, pointer.id, over == holding);
            holding = nullptr;
        }
        if (holding != nullptr && over == holding && holding->IsHeld()) holding->pressedLook = true;
        // Only the mouse hovers: a finger is over a control only while it presses it.
        if (pointer.id == InputState::kMouse && !pointer.held && !pointer.released && over != nullptr)
            over->hovered = true;
    }
}

// ---------------------------------------------------------------- keyboard

bool InterfaceEvents::Reachable(const Selectable& control) const {
    const Place* place = PlaceOf(control);
    return place != nullptr && Reachable(*place);
}

bool InterfaceEvents::Reachable(const Place& place) const {
    const Selectable& control = *place.control;
    if (!control.IsLive() || !control.IsInteractable() || !control.control.focusable) return false;
    const Vec2 centre = place.rect.Center();
    return Contains(Canvas::ScreenRect(), centre) && ControlAt(centre) == &control;
}

namespace {

// A part of the screen read as one: a control, or a panel with the controls inside it.
struct Block {
    Rect rect;  // around its controls
    bool last = false;
    std::vector<std::size_t> controls;  // their places' indices in the frame's places
};

Rect Around(Rect a, Rect b) {
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Puts the blocks in reading order: rows from the top, left to right within a row. A row is what
// overlaps it from top to bottom, so a column beside a grid shares the grid's row. Close buttons
// go after the rest.
void ReadingOrder(std::vector<Block>& blocks) {
    auto top = [](const Block& b) { return b.rect.y + b.rect.height; };
    std::stable_sort(blocks.begin(), blocks.end(), [&](const Block& a, const Block& b) { return top(a) > top(b); });
    for (std::size_t rowStart = 0; rowStart < blocks.size();) {
        float bottom = blocks[rowStart].rect.y;
        std::size_t rowEnd = rowStart + 1;
        for (; rowEnd < blocks.size() && top(blocks[rowEnd]) > bottom; ++rowEnd) {
            bottom = std::min(bottom, blocks[rowEnd].rect.y);
        }
        std::stable_sort(blocks.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         blocks.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [](const Block& a, const Block& b) { return a.rect.Center().x < b.rect.Center().x; });
        rowStart = rowEnd;
    }
    std::stable_partition(blocks.begin(), blocks.end(), [](const Block& b) { return !b.last; });
}

}  // namespace

std::vector<Selectable*> InterfaceEvents::FocusOrder() const {
    std::vector<Selectable*> order;
    for (const Place* place : FocusPlaces()) order.push_back(place->control);
    return order;
}

std::vector<const InterfaceEvents::Place*> InterfaceEvents::FocusPlaces() const {
    std::map<const GameObject*, const Place*> reachable;
    for (const Place& place : Places()) {
        if (place.control != nullptr && place.object == &place.control->Object() && Reachable(place)) {
            reachable[place.object] = &place;
        }
    }
    // A control is read whole, its children included; any other object is read as its children,
    // each child's controls together.
    auto read = [&](auto&& self, const GameObject& object) -> Block {
        if (const auto found = reachable.find(&object); found != reachable.end()) {
            const Place& place = *found->second;
            return {place.rect, place.control->control.readLast, {static_cast<std::size_t>(&place - places.data())}};
        }
        std::vector<Block> parts;
        for (const auto& child : object.Children()) {
            if (!child->ActiveInHierarchy() || child->IsDestroyed()) continue;
            Block part = self(self, *child);
            if (!part.controls.empty()) parts.push_back(std::move(part));
        }
        ReadingOrder(parts);
        Block whole;
        whole.last = !parts.empty();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            whole.rect = i == 0 ? parts[i].rect : Around(whole.rect, parts[i].rect);
            whole.last = whole.last && parts[i].last;
            whole.controls.insert(whole.controls.end(), parts[i].controls.begin(), parts[i].controls.end());
        }
        return whole;
    };
    std::vector<const Place*> order;
    for (const GameObject* root : canvasRoots) {
        const Block block = read(read, *root);
        for (const std::size_t index : block.controls) order.push_back(&places[index]);
    }
    return order;
}

void InterfaceEvents::MoveFocusInOrder(int step) {
    const auto order = FocusOrder();
    if (order.empty()) {
        focused.Reset();
        return;
    }
    const auto n = static_cast<int>(order.size());
    const auto it = std::find(order.begin(), order.end(), focused.Get());
    int index = 0;
    if (it == order.end()) {
        index = step > 0 ? 0 : n - 1;
    } else {
        index = ((static_cast<int>(it - order.begin()) + step) % n + n) % n;
    }
    focused = order[static_cast<std::size_t>(index)];
}

void InterfaceEvents::MoveFocusToward(Vec2 direction) {
    const Place* from = focused.Get() != nullptr ? PlaceOf(*focused.Get()) : nullptr;
    if (from == nullptr) return;
    const Vec2 start = from->rect.Center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* candidate : FocusOrder()) {
        if (candidate == focused.Get()) continue;
        const Vec2 d = PlaceOf(*candidate)->rect.Center() - start;
        const float along = Vec2::Dot(d, direction);
        if (along <= 1.0f) continue;
        // Straight ahead beats nearer but far to the side.
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best != nullptr) focused = best;
}

bool InterfaceEvents::ArrowKeysCanStartFocus() const {
    return std::any_of(madeCanvases.begin(), madeCanvases.end(),
                       [](const Canvas* canvas) { return canvas->data.arrowKeysStartFocus && canvas->IsLive(); });
}

// Looks only while some main control is in view: a flight, whose panels wait off the screen, is
// not laid out every frame. A view counts once it stood still for a frame, so that the controls a
// sliding panel sweeps over (or that a carousel's gap shows for a moment) never take the focus.
void InterfaceEvents::FollowTheView() {
    const Rect screen = Canvas::ScreenRect();
    const bool mainInView = std::any_of(controls.begin(), controls.end(), [&](const Selectable* control) {
        if (!control->control.mainControl || !control->IsLive() || !control->IsInteractable()) return false;
        const auto* rect = control->Object().GetComponent<RectTransform>();
        return rect != nullptr && Contains(screen, rect->CanvasRect().Center());
    });
    if (!mainInView) {
        lastView.clear();
        settledView.clear();
        return;
    }
    std::vector<InView> view;
    for (const Place* place : FocusPlaces()) view.push_back({place->control, place->rect});
    const bool still = view == lastView;
    lastView = view;
    if (!still || view == settledView) return;

    auto settled = [&](const Selectable* control) {
        return std::any_of(settledView.begin(), settledView.end(),
                           [&](const InView& v) { return v.control.Get() == control; });
    };
    Selectable* next = nullptr;
    for (const InView& v : view) {
        if (v.control->control.mainControl && !settled(v.control.Get())) {
            next = v.control.Get();
            break;
        }
    }
    Selectable* current = focused.Get();
    const auto shown =
        std::find_if(view.begin(), view.end(), [&](const InView& v) { return v.control.Get() == current; });
    if (shown != view.end()) {
        focusPlace = shown->rect.Center();
    } else if (next == nullptr && (current != nullptr || focusLost)) {
        // The focus went with its panel: to what came into view nearest to where it was, else
        // to the first main control.
        float nearest = std::numeric_limits<float>::max();
        for (const InView& v : view) {
            const float distance = (v.rect.Center() - focusPlace).Length();
            if (!settled(v.control.Get()) && distance < nearest) {
                nearest = distance;
                next = v.control.Get();
            }
        }
        for (auto it = view.begin(); next == nullptr && it != view.end(); ++it) {
            if (it->control->control.mainControl) next = it->control.Get();
        }
    }
    settledView = std::move(view);
    focusLost = false;
    if (next != nullptr) focused = next;
}

void InterfaceEvents::HandleKeys() {
    const InputState& input = Engine::Current().input;
    auto down = [&](Key key) { return input.pressed[static_cast<std::size_t>(key)]; };
    auto up = [&](Key key) { return input.released[static_cast<std::size_t>(key)]; };

    if (focused.Get() != nullptr && !Reachable(*focused.Get())) {
        focused.Reset();
        focusLost = true;
    }
    const bool keysLead = lead == Lead::Keys;

    if (down(Key::Tab)) {
        // The first key shows where the focus is before it moves it.
        if (keysLead || focused.Get() == nullptr)
            MoveFocusInOrder(input.held[static_cast<std::size_t>(Key::Shift)] ? -1 : 1);
        lead = Lead::Keys;
    } else {
        Vec2 direction;
        if (down(Key::Up)) direction = {0.0f, 1.0f};
        if (down(Key::Down)) direction = {0.0f, -1.0f};
        if (down(Key::Left)) direction = {-1.0f, 0.0f};
        if (down(Key::Right)) direction = {1.0f, 0.0f};
        if (direction != Vec2{}) {
            if (keysLead && focused.Get() != nullptr) {
                MoveFocusToward(direction);
            } else if (keysLead || ArrowKeysCanStartFocus()) {
                if (focused.Get() == nullptr) {
                    const auto order = FocusOrder();
                    const auto first = std::find_if(order.begin(), order.end(), [&](Selectable* c) {
                        return keysLead || PlaceOf(*c)->arrowKeysStartFocus;
                    });
                    if (first != order.end()) focused = *first;
                }
                if (focused.Get() != nullptr) lead = Lead::Keys;
            }
        }
    }

    if (down(Key::Submit) && focused.Get() != nullptr) {
        // After a pointer press Enter first shows where the focus is.
        const bool press = lead != Lead::Pointer;
        lead = Lead::Keys;
        if (press) {
            held[kSubmitKey] = focused.Get();
            Press(*focused.Get(), kSubmitKey);
        }
    }
    if (up(Key::Submit)) {
        const auto key = held.find(kSubmitKey);
        if (key != held.end()) {
            Selectable* control = key->second.Get();
            held.erase(key);
            if (control != nullptr) Release(*control, kSubmitKey, control == focused.Get());
        }
    }
    const auto key = held.find(kSubmitKey);
    if (key != held.end() && key->second.Get() != nullptr && key->second->IsHeld()) key->second->pressedLook = true;
}

}  // namespace rb
