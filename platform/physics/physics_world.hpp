#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"

namespace rb {

class Collider2D;
class Rigidbody2D;

// The one Box2D world of an engine. It outlives scenes, so the gravity set by one scene stays in
// force in the next. Each physics step it moves bodies whose objects were moved by code, steps
// Box2D by the fixed step, writes the bodies' poses back to their objects and then delivers the
// contacts that began or ended, to the components of the objects that carry the colliders.
class PhysicsWorld : public EngineSystem, b2ContactListener, b2DestructionListener {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // World units per second squared.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    void FixedStep(float dt) override;

    // The Box2D world itself, for the physics components and for measurements.
    b2World& World() { return *world; }

    // A fresh Box2D world with the same gravity, when no body is left in the old one: a world's
    // history (the order its pools hand out again) decides the order of its contacts, so only a
    // fresh world flies a flight the same as the first one of a run. False when bodies remain.
    bool StartOver();

    // Drops the contacts of `object` that began or ended since the last step, as if it had been
    // destroyed: a pooled object put away leaves no word of the contacts it ended.
    void ForgetContactsOf(const GameObject& object);

    // Bookkeeping of Rigidbody2D: a body joins when it is made and leaves when it is destroyed.
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);

    // Solver iterations of one step (Box2D's recommended values).
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

private:
    struct ContactEvent {
        Ref<GameObject> a;
        Ref<GameObject> b;
        Vec2 relativeVelocity;  // of b relative to a at the contact point
        Vec2 point;
        Vec2 normal;  // from a toward b
        bool begin = false;
    };

    // Box2D calls these inside Step (or inside body and fixture removal); they only record.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
    void Record(b2Contact& contact, bool begin);

    void PullMovedObjects(float dt);
    void PushPoses();
    void DeliverContacts();

    std::unique_ptr<b2World> world;
    std::vector<Rigidbody2D*> bodies;  // parents before children, so poses are written top down
    std::vector<ContactEvent> events;
    // Box2D contacts per touching pair of colliders where one is a chain: a chain is one fixture per
    // edge, yet its contacts begin with the first touched edge and end with the last.
    using ColliderPair = std::pair<const Collider2D*, const Collider2D*>;
    struct PairHash {
        std::size_t operator()(const ColliderPair& pair) const {
            const std::hash<const void*> hash;
            return hash(pair.first) * 31u + hash(pair.second);
        }
    };
    std::unordered_map<ColliderPair, int, PairHash> touching;
};

// The running engine's physics settings.
class Physics2D {
public:
    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);
};

}  // namespace rb
