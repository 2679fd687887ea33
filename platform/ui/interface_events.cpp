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

template <class T>
T* LiveComponent(const GameObject& object) {
    for (T* c : object.GetComponents<T>()) {
        if (c->IsLive()) return c;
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
    focusVisible = control != nullptr;
}

void InterfaceEvents::BeforeUpdates() {
    placesLaidOut = false;
    HandlePointers();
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
    std::vector<const Canvas*> canvases;
    // Canvases are found as the drawing finds them: the first canvas on a path from the top.
    auto find = [&](auto&& self, const GameObject& object) -> void {
        if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
        if (const Canvas* canvas = LiveComponent<Canvas>(object)) {
            canvases.push_back(canvas);
            return;
        }
        for (const auto& child : object.Children()) self(self, *child);
    };
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& object : scene->Objects()) find(find, *object);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->data.sortingOrder < b->data.sortingOrder; });
    for (const Canvas* canvas : canvases) Visit(canvas->Object(), nullptr, canvas->data.arrowKeysStartFocus);
}

void InterfaceEvents::Visit(const GameObject& object, Selectable* control, bool arrowKeys) const {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    if (const auto* rect = LiveComponent<RectTransform>(object)) {
        Selectable* own = LiveComponent<Selectable>(object);
        if (own != nullptr) control = own;
        const Image* image = LiveComponent<Image>(object);
        if (own != nullptr || (image != nullptr && image->data.raycastTarget)) {
            places.push_back({rect->CanvasRect(), &object, control, arrowKeys});
        }
    }
    for (const auto& child : object.Children()) Visit(*child, control, arrowKeys);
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
            focusVisible = false;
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
    if (!control.IsLive() || !control.IsInteractable() || !control.control.focusable) return false;
    const Place* place = PlaceOf(control);
    if (place == nullptr) return false;
    const Vec2 centre = place->rect.Center();
    return Contains(Canvas::ScreenRect(), centre) && ControlAt(centre) == &control;
}

std::vector<Selectable*> InterfaceEvents::FocusOrder() const {
    struct Entry {
        Selectable* control;
        Rect rect;
    };
    std::vector<Entry> entries;
    for (const Place& place : Places()) {
        if (place.control != nullptr && place.object == &place.control->Object() && Reachable(*place.control)) {
            entries.push_back({place.control, place.rect});
        }
    }
    // Top to bottom first; controls whose centres lie within half a height of the first of a row
    // share that row and go left to right.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.rect.Center().y > b.rect.Center().y; });
    std::vector<Selectable*> order;
    for (std::size_t rowStart = 0; rowStart < entries.size();) {
        const Rect first = entries[rowStart].rect;
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < entries.size() && first.Center().y - entries[rowEnd].rect.Center().y <=
                                              0.5f * std::min(first.height, entries[rowEnd].rect.height)) {
            ++rowEnd;
        }
        std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         entries.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [](const Entry& a, const Entry& b) { return a.rect.Center().x < b.rect.Center().x; });
        for (std::size_t i = rowStart; i < rowEnd; ++i) order.push_back(entries[i].control);
        rowStart = rowEnd;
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

void InterfaceEvents::HandleKeys() {
    const InputState& input = Engine::Current().input;
    auto down = [&](Key key) { return input.pressed[static_cast<std::size_t>(key)]; };
    auto up = [&](Key key) { return input.released[static_cast<std::size_t>(key)]; };

    if (focused.Get() != nullptr && !Reachable(*focused.Get())) focused.Reset();

    if (down(Key::Tab)) {
        MoveFocusInOrder(input.held[static_cast<std::size_t>(Key::Shift)] ? -1 : 1);
        focusVisible = true;
    } else {
        Vec2 direction;
        if (down(Key::Up)) direction = {0.0f, 1.0f};
        if (down(Key::Down)) direction = {0.0f, -1.0f};
        if (down(Key::Left)) direction = {-1.0f, 0.0f};
        if (down(Key::Right)) direction = {1.0f, 0.0f};
        if (direction != Vec2{}) {
            if (focusVisible && focused.Get() != nullptr) {
                MoveFocusToward(direction);
            } else if (focusVisible || ArrowKeysCanStartFocus()) {
                const auto order = FocusOrder();
                const auto first = std::find_if(order.begin(), order.end(), [&](Selectable* c) {
                    return focusVisible || PlaceOf(*c)->arrowKeysStartFocus;
                });
                if (first != order.end()) {
                    focused = *first;
                    focusVisible = true;
                }
            }
        }
    }

    if (down(Key::Submit) && FocusVisible()) {
        held[kSubmitKey] = focused.Get();
        Press(*focused.Get(), kSubmitKey);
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
