#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace rb {

class Component;
class GameObject;

// The identity of a component class, so that looking a component up by its class compares
// pointers instead of the type names dynamic_cast compares. `base` is the class a lookup by a more
// general class goes to: Selectable for the interface controls, none (Component) for the rest.
// The engine makes the per-frame and per-step calls only to the classes that have them.
struct ComponentType {
    const ComponentType* base = nullptr;
    bool updates = false;       // overrides OnUpdate
    bool fixedUpdates = false;  // overrides OnFixedUpdate
};

// Derives from T to see T's protected calls: a call T leaves alone still names Component's.
template <class T>
struct OverriddenCalls : T {
    static constexpr bool update = !std::is_same_v<decltype(&OverriddenCalls::OnUpdate), void (Component::*)()>;
    static constexpr bool fixedUpdate =
        !std::is_same_v<decltype(&OverriddenCalls::OnFixedUpdate), void (Component::*)()>;
};

template <class T>
struct ComponentTypeOf {
    static constexpr const ComponentType* Base() {
        if constexpr (requires { typename T::LookupBase; }) {
            return &ComponentTypeOf<typename T::LookupBase>::type;
        } else {
            return nullptr;
        }
    }
    static constexpr ComponentType type{Base(), OverriddenCalls<T>::update, OverriddenCalls<T>::fixedUpdate};
};

// Maps the objects and components of an original tree to those of its copy, so that references
// inside a copied template point into the copy.
class CopyMap {
public:
    void Add(const void* original, void* copy) { map[original] = copy; }
    // Redirects a reference into the original tree to the matching part of the copy; references to
    // anything outside the copied tree are kept.
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (T* target = ref.Get()) {
            if (auto it = map.find(target); it != map.end()) ref = Ref<T>(static_cast<T*>(it->second));
        }
    }

private:
    std::unordered_map<const void*, void*> map;
};

// What a contact call receives: the other object, and the velocity of the other body relative to
// this one at the first contact point, in world units per second.
struct Contact {
    Ref<GameObject> other;
    Vec2 relativeVelocity;
    Vec2 point;
    Vec2 normal;  // points from this collider toward the other one
};

// A behaviour attached to a scene object. The engine calls, in a component's life: OnCreate (when
// its object is first active in a running scene), OnStart before the first OnUpdate, OnUpdate every
// frame, OnFixedUpdate every physics step, OnContactBegin/End after the physics step that found the
// contact, OnActiveChanged when its object's activity in the hierarchy flips, and OnDestroy at the
// end of the frame in which it or its object was destroyed. No call reaches an inactive or
// destroyed component.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *owner; }
    bool IsDestroyed() const;
    // True when the engine may call this component now: created, not destroyed, active.
    bool IsLive() const;

    // A fresh component of the same type carrying a copy of this one's scene data.
    virtual std::unique_ptr<Component> CloneData() const = 0;
    // Points the scene-data references of a fresh copy into the copied tree.
    virtual void RemapRefs(const CopyMap&) {}

    std::weak_ptr<const void> LifetimeToken() const { return lifetime.Token(); }

    // Whether this component is of class `type` or of one derived from it.
    bool IsOfType(const ComponentType& type) const {
        for (const ComponentType* t = componentType; t != nullptr; t = t->base) {
            if (t == &type) return true;
        }
        return false;
    }

    // --- timed calls by name, on game time; a destroyed component schedules nothing
    // Calls `fn` once after `delay` seconds.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    // Calls `fn` after `delay` seconds, then every `rate` seconds.
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    // Cancels every timed call of this component.
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // --- sequenced routines: runs `routine` at once up to its first wait
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnActiveChanged(bool /*active*/) {}
    virtual void OnDestroy() {}

    // Set once by the base a component class derives from (Behaviour, SelectableBehaviour).
    explicit Component(const ComponentType& type) : componentType(&type) {}

private:
    friend class Engine;
    friend class GameObject;
    friend void Destroy(Component&);

    GameObject* owner = nullptr;
    bool registered = false;
    bool created = false;
    bool started = false;
    bool destroyed = false;
    const ComponentType* componentType = nullptr;
    Lifetime lifetime;
};

// `component` as a T, or nullptr when it is of another class.
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, Component>) return component;
    if (component == nullptr || !component->IsOfType(ComponentTypeOf<std::remove_const_t<T>>::type)) return nullptr;
    return static_cast<T*>(component);
}
template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<const T>(const_cast<Component*>(component));
}

// Base of the game's components. Scene data lives in a nested `Data` struct held in the field
// `data`: copies of templates carry it over, while every other field is run-time state that starts
// fresh in a copy.
template <class Derived>
class Behaviour : public Component {
public:
    Behaviour() : Component(ComponentTypeOf<Derived>::type) {}
    std::unique_ptr<Component> CloneData() const override {
        auto copy = std::make_unique<Derived>();
        if constexpr (requires(Derived & d) { d.data; }) copy->data = static_cast<const Derived&>(*this).data;
        return copy;
    }
};

// Destroys an object with its subtree, or one component, at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Destroys an object after `delay` seconds of game time (at once, at the end of this frame, when
// `delay` is 0 or less). An object already gone by then is left alone.
void Destroy(GameObject& object, float delay);

// Makes `self` the one instance of its class that `instance` refers to, or destroys it when
// another one already is: false then, and the caller's set-up is not for it.
template <class T>
bool TakeInstance(Ref<T>& instance, T& self) {
    if (instance) {
        Destroy(self);
        return false;
    }
    instance = &self;
    return true;
}

}  // namespace rb
