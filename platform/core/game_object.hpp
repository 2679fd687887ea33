#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace rb {

class Component;
class Scene;

// A node of a scene: name, tag, active flag, transform, children in sibling order and components.
// Objects are owned by their parent (top-level objects by their scene's hidden root).
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;

    // --- active flag
    bool ActiveSelf() const { return activeSelf; }
    // True when this object and all its ancestors are active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Deactivating stops the calls, routines, timed calls and physics of the whole subtree at once.
    void SetActive(bool active);

    // --- transform: positions in world units, rotation about z in degrees (counter-clockwise)
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 position);
    void SetLocalPosition(Vec2 position) { SetLocalPosition(Vec3{position.x, position.y, localPosition.z}); }
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees);
    Vec2 LocalScale() const { return localScale; }
    void SetLocalScale(Vec2 scale);

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    void SetPosition(Vec2 world) { SetPosition(Vec3{world.x, world.y, Position().z}); }
    float Rotation() const;
    void SetRotation(float degrees);
    Vec2 LossyScale() const;
    // Sets world position and rotation together (physics writes bodies back this way).
    void SetPositionAndRotation(Vec2 world, float degrees);

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    // The object's own x and y axes in world space, unit length.
    Vec2 Right() const { return Vec2{1.0f, 0.0f}.Rotated(Rotation()); }
    Vec2 Up() const { return Vec2{0.0f, 1.0f}.Rotated(Rotation()); }
    // Grows whenever this object's or an ancestor's transform is set; lets a body notice that its
    // object was moved by code.
    std::uint64_t ChangeStamp() const;

    // --- hierarchy
    // The parent object, or nullptr for a top-level object.
    GameObject* Parent() const;
    // Moves this object under `newParent` (nullptr: top level of its scene), last among the
    // siblings. With worldPositionStays the world position and rotation are kept. Does nothing
    // when this object or `newParent` is destroyed.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    GameObject& Child(std::size_t index) const { return *children.at(index); }
    GameObject& CreateChild(std::string childName);
    // Finds a descendant by a path of names separated by '/', e.g. "Body/LeftFoot".
    GameObject* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // The topmost ancestor below the scene root (this object if it is top level).
    GameObject& Root();
    Scene* GetScene() const;

    // --- components, in the order they were added
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object's and its descendants' components of type T, depth first; inactive objects are
    // included only when asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // True once Destroy was called on this object or an ancestor; it then gets no more calls and is
    // removed at the end of the frame.
    bool IsDestroyed() const { return destroyed; }

    std::weak_ptr<const void> LifetimeToken() const { return lifetime.Token(); }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend void Destroy(GameObject&);

    struct WorldPose {
        Vec3 position;
        float rotation = 0.0f;  // degrees
        Vec2 scale;
    };
    // The pose in the world: the local one for a top-level object; below a parent it is worked out
    // from the parent's and kept until ChangeStamp moves on, so that a frame asking it of the same
    // object many times (particles, sprites, bodies) does not turn through the ancestors each time.
    WorldPose World() const;
    // A point given in the frame of `pose`, in the world.
    static Vec2 Apply(const WorldPose& pose, Vec2 local);

    Component& Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(std::vector<GameObject*>* flipped);
    void Touch();

    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyed = false;
    Vec3 localPosition;
    float localRotation = 0.0f;
    Vec2 localScale{1.0f, 1.0f};
    std::uint64_t changeStamp = 0;
    mutable WorldPose cachedWorld;
    mutable std::uint64_t cachedWorldStamp = UINT64_MAX;  // no stamp is ever this: nothing kept yet
    GameObject* parent = nullptr;
    Scene* sceneOfRoot = nullptr;  // set only on a scene's hidden root
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    Lifetime lifetime;
};

}  // namespace rb

#include "platform/core/component.hpp"

namespace rb {

// Defined here, where the object is complete: the engine asks them of every component several
// times a frame.
inline bool Component::IsDestroyed() const { return destroyed || (owner != nullptr && owner->IsDestroyed()); }

inline bool Component::IsLive() const { return registered && created && !IsDestroyed() && owner->ActiveInHierarchy(); }

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (auto* typed = ComponentCast<T>(c.get()); typed != nullptr && !c->IsDestroyed()) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components) {
        if (auto* typed = ComponentCast<T>(c.get()); typed != nullptr && !c->IsDestroyed()) found.push_back(typed);
    }
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy) return found;
    found = GetComponents<T>();
    for (const auto& child : children) {
        auto below = child->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace rb
