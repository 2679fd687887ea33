/*
 * Implements the scene tree's node: transforms, active state, ownership of children and attaching
 * of components. Local values are the stored truth; world values are worked out from them on
 * demand through the parent chain, and one counter shared by all objects tells a cached pose when
 * it is stale. Children are owned through unique_ptr with a raw pointer back up, so moving a node
 * means handing over its ownership. Changes to activity, place or components settle the object's
 * own data first, and the engine hears of them only if the object's scene is live.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"

namespace rb {

namespace {

// Stamps transform changes; a single counter orders them across all objects.
std::uint64_t transformChanges = 0;

// An axis with zero scale cannot be undone, so it gives 0 instead of infinity or NaN: (6, 4) by
// (2, 0) is (3, 0).
Vec2 DivideSafe(Vec2 a, Vec2 b) { return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f}; }

bool IsLiveObject(const GameObject& object) {
    const Scene* scene = object.GetScene();
    return scene != nullptr && scene->IsLive();
}

}  // namespace

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

// Must follow every write to a local transform field, or World() of this object and its
// descendants keeps returning the old pose.
void GameObject::Touch() { changeStamp = ++transformChanges; }

// Takes the newest stamp on the way up. With stamps 5 here and 9 on the parent the result is 9;
// setting this object next gives it at least 10, so the result still moves.
std::uint64_t GameObject::ChangeStamp() const {
    const std::uint64_t above = parent != nullptr ? parent->ChangeStamp() : 0;
    return std::max(changeStamp, above);
}

void GameObject::SetLocalPosition(Vec3 position) {
    localPosition = position;
    Touch();
}

void GameObject::SetLocalRotation(float degrees) {
    localRotation = degrees;
    Touch();
}

void GameObject::SetLocalScale(Vec2 scale) {
    localScale = scale;
    Touch();
}

GameObject::WorldPose GameObject::World() const {
    const GameObject* up = Parent();
    if (up == nullptr) return {localPosition, localRotation, localScale};
    const std::uint64_t stamp = ChangeStamp();
    // Each new change has a higher stamp than all before it, so an equal stamp means nothing from
    // here upwards was set since the pose was kept.
    if (stamp != cachedWorldStamp) {
        const WorldPose above = up->World();
        const Vec2 xy = Apply(above, localPosition.XY());
        cachedWorld.position = {xy.x, xy.y, above.position.z + localPosition.z};
        cachedWorld.rotation = above.rotation + localRotation;
        cachedWorld.scale = {above.scale.x * localScale.x, above.scale.y * localScale.y};
        cachedWorldStamp = stamp;
    }
    return cachedWorld;
}

// Scales, then rotates, then translates. With position (10, 0), rotation 90 and scale (2, 2),
// local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec2 GameObject::Apply(const WorldPose& pose, Vec2 local) {
    // The origin (a trail's emission point, a part at its parent's place) turns into itself.
    if (local.x == 0.0f && local.y == 0.0f) return pose.position.XY();
    return pose.position.XY() + Vec2{local.x * pose.scale.x, local.y * pose.scale.y}.Rotated(pose.rotation);
}

Vec3 GameObject::Position() const { return World().position; }

void GameObject::SetPosition(Vec3 world) {
    const GameObject* up = Parent();
    if (up == nullptr) {
        SetLocalPosition(world);
        return;
    }
    const Vec2 xy = up->InverseTransformPoint(world.XY());
    // Depth is only added along the chain, never scaled or rotated, so a subtraction undoes it.
    SetLocalPosition(Vec3{xy.x, xy.y, world.z - up->Position().z});
}

float GameObject::Rotation() const { return World().rotation; }

void GameObject::SetRotation(float degrees) {
    const GameObject* up = Parent();
    SetLocalRotation(up == nullptr ? degrees : degrees - up->Rotation());
}

Vec2 GameObject::LossyScale() const { return World().scale; }

void GameObject::SetPositionAndRotation(Vec2 world, float degrees) {
    SetPosition(world);
    SetRotation(degrees);
}

Vec2 GameObject::TransformPoint(Vec2 local) const { return Apply(World(), local); }

Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    const WorldPose pose = World();
    // Undoes Apply in reverse order: translation, rotation, then scale.
    return DivideSafe((world - pose.position.XY()).Rotated(-pose.rotation), pose.scale);
}

// Hides the scene's hidden root, so top-level objects take their local pose as world pose. Code
// that needs ownership, scene or activity reads the `parent` field instead.
GameObject* GameObject::Parent() const {
    return (parent != nullptr && parent->sceneOfRoot == nullptr) ? parent : nullptr;
}

Scene* GameObject::GetScene() const {
    const GameObject* node = this;
    while (node->parent != nullptr) node = node->parent;
    return node->sceneOfRoot;
}

GameObject& GameObject::Root() {
    GameObject* node = this;
    while (node->Parent() != nullptr) node = node->Parent();
    return *node;
}

void GameObject::UpdateActiveInHierarchy(std::vector<GameObject*>* flipped) {
    // Reads the parent's finished flag, so a parent has to be updated before its children, as the
    // recursion below does.
    const bool now = activeSelf && (parent == nullptr || parent->activeInHierarchy);
    if (now != activeInHierarchy && flipped != nullptr) flipped->push_back(this);
    activeInHierarchy = now;
    for (auto& child : children) child->UpdateActiveInHierarchy(flipped);
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    std::vector<GameObject*> flipped;
    UpdateActiveInHierarchy(&flipped);
    // The flags are already right for a tree outside a live scene; only the engine calls are
    // skipped.
    if (!IsLiveObject(*this)) return;
    Engine& engine = Engine::Current();
    engine.ActivityChanged(flipped);
    if (active) engine.Awaken(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    // A destroyed tree is freed whole at the end of the frame: nothing leaves it or joins it.
    if (destroyed || (newParent != nullptr && newParent->destroyed)) return;
    GameObject* target = newParent;
    if (target == nullptr) {
        target = this;
        while (target->parent != nullptr) target = target->parent;
        if (target == this) return;  // a detached object has no scene to be top level in
    }
    // Starts at the target itself, so parenting an object to itself is refused too.
    for (const GameObject* p = target; p != nullptr; p = p->parent) {
        if (p == this) return;  // cannot become its own descendant
    }
    const bool wasLive = IsLiveObject(*this);
    // The world pose depends on the old parent, so it is read before the links change.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vec2 worldScale = LossyScale();

    std::unique_ptr<GameObject> self;
    if (parent != nullptr) {
        auto& siblings = parent->children;
        const auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        // Ownership is taken out before the erase; erasing a slot that still held it would delete
        // this object in the middle of the call.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        return;  // only objects inside a tree can move; a root is owned by its scene
    }
    parent = target;
    target->children.push_back(std::move(self));
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const GameObject* up = Parent();
        // Per axis, a world scale of 6 under a parent scale of 2 becomes a local 3.
        localScale = up == nullptr ? worldScale : DivideSafe(worldScale, up->LossyScale());
    }
    // Covers the direct write to localScale, and the case where the local values stay but the new
    // parent gives them another world pose.
    Touch();
    std::vector<GameObject*> flipped;
    UpdateActiveInHierarchy(&flipped);
    if (!IsLiveObject(*this)) return;
    Engine& engine = Engine::Current();
    // An object coming from outside a live scene enters as a whole, so its flipped flags are not
    // reported separately.
    if (!wasLive) {
        engine.Enter(*this);
        return;
    }
    engine.ActivityChanged(flipped);
    engine.Awaken(*this);
}

GameObject& GameObject::CreateChild(std::string childName) {
    auto child = std::make_unique<GameObject>(std::move(childName));
    child->parent = this;
    child->destroyed = destroyed;  // a child of a destroyed object goes with it, uncreated
    child->UpdateActiveInHierarchy(nullptr);
    children.push_back(std::move(child));
    return *children.back();
}

// Takes one name per round among direct children: "Body/LeftFoot" finds Body, then LeftFoot inside
// it. The first child of a name wins, with no return to a later namesake if the rest of the path
// fails. An empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : node->children) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

int GameObject::SiblingIndex() const {
    if (parent == nullptr) return 0;
    const auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    const auto from = static_cast<std::size_t>(SiblingIndex());
    // The index is the final place, after removal: in A, B, C, moving A to 2 leaves B, C and
    // inserts at the end, giving B, C, A. Values out of range go to the nearest end.
    const auto to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent != nullptr) SetSiblingIndex(static_cast<int>(parent->children.size()) - 1);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner is set before the engine sees the component, since its liveness checks go through
    // the owner.
    component->owner = this;
    components.push_back(std::move(component));
    Component& added = *components.back();
    if (IsLiveObject(*this)) {
        Engine& engine = Engine::Current();
        engine.Register(added);
        // A component on an inactive object is registered but not created here.
        if (activeInHierarchy && !destroyed) engine.CreateComponent(added);
    }
    return added;
}

}  // namespace rb
