/*
 * Keeps one Box2D body in line with its object and its settings. The body is made on first use by
 * Body(), joins PhysicsWorld's list, and leaves both the list and the world in Release. Getters
 * fall back on the object or on defaults while there is no body, whereas most setters create it.
 * The change stamp tells PhysicsWorld whether code has moved the object since the two last agreed.
 */
#include "platform/physics/rigidbody2d.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"

namespace rb {

namespace {

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Inertia is kept about the centre of mass, so only Box2D's inertia about the origin changes.
constexpr float kMinInertia = 1e-6f;

}  // namespace

Rigidbody2D::~Rigidbody2D() { Release(); }

// The search starts at the object itself, so its own body wins over that of an ancestor.
Rigidbody2D* Rigidbody2D::Of(GameObject& object) {
    for (GameObject* node = &object; node != nullptr; node = node->Parent()) {
        if (auto* body = node->GetComponent<Rigidbody2D>()) return body;
    }
    return nullptr;
}

b2Body& Rigidbody2D::Body() {
    if (body == nullptr) Create();
    return *body;
}

void Rigidbody2D::Create() {
    PhysicsWorld& world = Engine::Current().System<PhysicsWorld>();
    const GameObject& object = Object();
    b2BodyDef def;
    def.type = ToBox2D(data.type);
    const Vec2 p = object.Position().XY();
    def.position.Set(p.x, p.y);
    def.angle = object.Rotation() * kDegToRad;
    def.linearDamping = data.linearDamping;
    def.angularDamping = data.angularDamping;
    def.gravityScale = data.gravityScale;
    def.fixedRotation = data.fixedRotation;
    def.bullet = data.bullet;
    // Both switches must be on: a body made under an inactive parent starts disabled and joins in
    // when UpdateEnabled runs.
    def.enabled = simulated && object.ActiveInHierarchy();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body = world.World().CreateBody(&def);
    // The body was just placed at the object's pose, so the next step need not move it there
    // again.
    syncedStamp = object.ChangeStamp();
    world.AddBody(*this);
}

// A root object has depth 0 and its child 1. PhysicsWorld reads this when the body is added, to
// keep parents ahead of children.
int Rigidbody2D::Depth() const {
    int depth = 0;
    for (const GameObject* node = Object().Parent(); node != nullptr; node = node->Parent()) ++depth;
    return depth;
}

void Rigidbody2D::OnCreate() { Body(); }

void Rigidbody2D::OnActiveChanged(bool) { UpdateEnabled(); }

void Rigidbody2D::UpdateEnabled() {
    // Disabling a body ends its contacts at once, so PhysicsWorld may record end events during
    // this call.
    if (body != nullptr) body->SetEnabled(simulated && Object().ActiveInHierarchy());
}

void Rigidbody2D::OnDestroy() { Release(); }

// Reached from both OnDestroy and the destructor; the null check makes the second call harmless.
void Rigidbody2D::Release() {
    if (body == nullptr || !Engine::Exists()) return;
    PhysicsWorld& world = Engine::Current().System<PhysicsWorld>();
    world.RemoveBody(*this);
    // Colliders may outlive this component, so their back pointers go before the body does.
    for (Collider2D* collider : colliders) collider->attached = nullptr;
    colliders.clear();
    // Box2D says goodbye to the fixtures and joints that go with the body.
    world.World().DestroyBody(body);
    body = nullptr;
}

Vec2 Rigidbody2D::Velocity() const {
    if (body == nullptr) return {};
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) { Body().SetLinearVelocity(b2Vec2(velocity.x, velocity.y)); }

float Rigidbody2D::AngularVelocity() const { return body != nullptr ? body->GetAngularVelocity() : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float radiansPerSecond) { Body().SetAngularVelocity(radiansPerSecond); }

Vec2 Rigidbody2D::Position() const {
    if (body == nullptr) return Object().Position().XY();
    return {body->GetPosition().x, body->GetPosition().y};
}

float Rigidbody2D::Rotation() const {
    // A turn still waiting for the next step already counts, so a caller reads back the angle it
    // has just set.
    if (rotationTarget) return *rotationTarget * kRadToDeg;
    return body != nullptr ? body->GetAngle() * kRadToDeg : Object().Rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
    b2Body& b = Body();
    if (b.GetType() == b2_kinematicBody) {
        // PhysicsWorld divides the remaining turn by the step: 9 degrees in a step of 0.02 s is
        // about 0.157 / 0.02 = 7.85 radians per second. After the step it zeroes that velocity and
        // drops the target.
        rotationTarget = degrees * kDegToRad;
        return;
    }
    b.SetTransform(b.GetPosition(), degrees * kDegToRad);
    // PhysicsWorld copies no pose from a sleeping body, so a dynamic body left asleep would not
    // pass its new angle to the object.
    b.SetAwake(true);
}

Vec2 Rigidbody2D::CenterOfMass() const {
    if (body == nullptr) return centerOverride.value_or(Vec2{});
    return {body->GetLocalCenter().x, body->GetLocalCenter().y};
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    if (body == nullptr) return Object().TransformPoint(CenterOfMass());
    return {body->GetWorldCenter().x, body->GetWorldCenter().y};
}

float Rigidbody2D::Mass() const { return body != nullptr ? body->GetMass() : 0.0f; }

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    // Kept apart from the body, because Box2D works out the mass data afresh from the fixtures
    // when the type changes.
    centerOverride = local;
    ApplyCenterOfMass();
}

void Rigidbody2D::ApplyCenterOfMass() {
    if (!centerOverride || Body().GetType() != b2_dynamicBody) return;
    b2MassData mass;
    body->GetMassData(&mass);
    // Box2D gives the inertia about the body's origin, so the share of the old centre is taken off
    // and that of the new one added. With mass 2, inertia 5 and centre (1, 0), 5 - 2 = 3 remains;
    // a new centre at (0, 2) makes it 3 + 2 * 4 = 11. The floor keeps rounding from leaving zero
    // or less.
    const float aboutCentre = std::max(kMinInertia, mass.I - mass.mass * b2Dot(mass.center, mass.center));
    mass.center.Set(centerOverride->x, centerOverride->y);
    mass.I = aboutCentre + mass.mass * b2Dot(mass.center, mass.center);
    body->SetMassData(&mass);
}

void Rigidbody2D::SetType(BodyType type) {
    // Stored even without a body, since Create reads the type from here.
    data.type = type;
    if (body == nullptr) return;
    body->SetType(ToBox2D(type));
    ApplyCenterOfMass();
}

void Rigidbody2D::SetSimulated(bool on) {
    simulated = on;
    UpdateEnabled();
}

bool Rigidbody2D::IsAwake() const { return body != nullptr && body->IsAwake(); }

void Rigidbody2D::Sleep() { Body().SetAwake(false); }

void Rigidbody2D::Restart() {
    b2Body& b = Body();
    const GameObject& object = Object();
    const Vec2 p = object.Position().XY();
    b.SetTransform(b2Vec2(p.x, p.y), object.Rotation() * kDegToRad);
    // Falling asleep clears the velocities, the forces and the sleep clock.
    b.SetAwake(false);
    b.SetAwake(true);
    // A turn requested before the restart would otherwise still be carried out in the next step.
    rotationTarget.reset();
    syncedStamp = object.ChangeStamp();
}

// The last argument wakes a sleeping body, which would otherwise ignore the force.
void Rigidbody2D::AddForce(Vec2 force) { Body().ApplyForceToCenter(b2Vec2(force.x, force.y), true); }

}  // namespace rb
