#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

namespace {

Vec2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }

Collider2D* ColliderOf(b2Fixture& fixture) { return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer); }

// Far beyond anything a level holds (within 600 units): a body out here, or one whose state is
// not finite, was flung away by a solver that diverged (a joint between bodies of very different
// mass can), and would soon give every body it touches numbers that are not finite, each of them
// then costing Box2D its longest searches.
constexpr float kWorldReach = 1.0e4f;

bool FlungAway(const b2Body& b) {
    const b2Vec2 p = b.GetPosition();
    const b2Vec2 v = b.GetLinearVelocity();
    return !(std::fabs(p.x) <= kWorldReach && std::fabs(p.y) <= kWorldReach) || !std::isfinite(b.GetAngle()) ||
           !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(b.GetAngularVelocity());
}

}  // namespace

PhysicsWorld::PhysicsWorld() : world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
    world->SetContactListener(this);
    world->SetDestructionListener(this);
}

PhysicsWorld::~PhysicsWorld() {
    world->SetContactListener(nullptr);
    world->SetDestructionListener(nullptr);
}

bool PhysicsWorld::StartOver() {
    if (world->GetBodyCount() != 0) return false;
    auto fresh = std::make_unique<b2World>(world->GetGravity());
    fresh->SetContactListener(this);
    fresh->SetDestructionListener(this);
    world->SetContactListener(nullptr);
    world->SetDestructionListener(nullptr);
    world = std::move(fresh);
    touching.clear();
    events.clear();
    return true;
}

Vec2 PhysicsWorld::Gravity() const { return ToVec(world->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { world->SetGravity(b2Vec2(gravity.x, gravity.y)); }

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    const int depth = body.Depth();
    const auto at =
        std::find_if(bodies.begin(), bodies.end(), [depth](const Rigidbody2D* b) { return b->Depth() > depth; });
    bodies.insert(at, &body);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) { std::erase(bodies, &body); }

void PhysicsWorld::FixedStep(float dt) {
    PullMovedObjects(dt);
    world->Step(dt, kVelocityIterations, kPositionIterations);
    PushPoses();
    DeliverContacts();
}

void PhysicsWorld::PullMovedObjects(float dt) {
    for (Rigidbody2D* body : bodies) {
        // A kinematic body turned by code turns by angular velocity, which contacts follow.
        if (body->rotationTarget) body->body->SetAngularVelocity((*body->rotationTarget - body->body->GetAngle()) / dt);
        const GameObject& object = body->Object();
        const std::uint64_t stamp = object.ChangeStamp();
        if (stamp == body->syncedStamp) continue;
        const Vec2 p = object.Position().XY();
        body->body->SetTransform(b2Vec2(p.x, p.y), object.Rotation() * kDegToRad);
        body->body->SetAwake(true);
        body->syncedStamp = stamp;
    }
}

void PhysicsWorld::PushPoses() {
    for (Rigidbody2D* body : bodies) {
        if (body->rotationTarget) {
            body->body->SetAngularVelocity(0.0f);
            body->rotationTarget.reset();
        }
        const b2Body& b = *body->body;
        if (b.GetType() == b2_staticBody || !b.IsEnabled() || !b.IsAwake()) continue;
        if (FlungAway(b)) {
            const Vec3 at = body->Object().Position();
            Log::Warning("the body of \"" + body->Object().name + "\" was flung out of the world from (" +
                         std::to_string(at.x) + ", " + std::to_string(at.y) +
                         "); it takes no part in the physics any more");
            body->SetSimulated(false);
            continue;
        }
        body->Object().SetPositionAndRotation(ToVec(b.GetPosition()), b.GetAngle() * kRadToDeg);
    }
    // A parent's new pose also changes the stamps of the bodies below it.
    for (Rigidbody2D* body : bodies) body->syncedStamp = body->Object().ChangeStamp();
}

void PhysicsWorld::Record(b2Contact& contact, bool begin) {
    b2Fixture& fa = *contact.GetFixtureA();
    b2Fixture& fb = *contact.GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (ca == nullptr || cb == nullptr) return;
    // Only a chain is more than one fixture (one edge each): a pair of other shapes touches
    // through its one contact, which begins and ends once.
    if (fa.GetType() == b2Shape::e_edge || fb.GetType() == b2Shape::e_edge) {
        const auto pair = std::minmax<const Collider2D*>(ca, cb, std::less<>());
        const int count = touching[pair] += begin ? 1 : -1;
        if (count <= 0) touching.erase(pair);
        if (count != (begin ? 1 : 0)) return;
    }
    ContactEvent event{&ca->Object(), &cb->Object(), {}, {}, {}, begin};
    const b2Body& ba = *fa.GetBody();
    const b2Body& bb = *fb.GetBody();
    b2Vec2 point = 0.5f * (ba.GetWorldCenter() + bb.GetWorldCenter());
    if (begin) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        if (contact.GetManifold()->pointCount > 0) point = manifold.points[0];
        event.normal = ToVec(manifold.normal);
    }
    event.point = ToVec(point);
    event.relativeVelocity =
        ToVec(bb.GetLinearVelocityFromWorldPoint(point) - ba.GetLinearVelocityFromWorldPoint(point));
    events.push_back(std::move(event));
}

void PhysicsWorld::BeginContact(b2Contact* contact) { Record(*contact, true); }

void PhysicsWorld::EndContact(b2Contact* contact) { Record(*contact, false); }

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    if (auto* component = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) component->joint = nullptr;
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    if (auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer)) collider->Forget(fixture);
}

void PhysicsWorld::ForgetContactsOf(const GameObject& object) {
    std::erase_if(events, [&object](const ContactEvent& e) { return e.a.Get() == &object || e.b.Get() == &object; });
}

void PhysicsWorld::DeliverContacts() {
    // Handlers may switch bodies off, which ends contacts at once: those wait for the next step.
    const std::vector<ContactEvent> pending = std::move(events);
    events.clear();
    for (const ContactEvent& e : pending) {
        if (GameObject* a = e.a.Get(); a != nullptr && e.b) {
            Engine::SendContact(*a, Contact{e.b, e.relativeVelocity, e.point, e.normal}, e.begin);
        }
        if (GameObject* b = e.b.Get(); b != nullptr && e.a) {
            Engine::SendContact(*b, Contact{e.a, -e.relativeVelocity, e.point, -e.normal}, e.begin);
        }
    }
}

Vec2 Physics2D::Gravity() { return Engine::Current().System<PhysicsWorld>().Gravity(); }

void Physics2D::SetGravity(Vec2 gravity) { Engine::Current().System<PhysicsWorld>().SetGravity(gravity); }

}  // namespace rb
