#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class b2Body;

namespace rb {

class Collider2D;

enum class BodyType { Static, Kinematic, Dynamic };

// A Box2D body for its object. The body starts at the object's world pose; after every physics
// step the object takes the body's pose, and setting the object's transform in code moves the body
// before the next step. Deactivating the object takes the body out of the simulation, destroying
// it removes the body. Colliders on the object and on descendants without a body of their own
// become part of this body.
class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    struct Data {
        BodyType type = BodyType::Dynamic;
        float linearDamping = 0.0f;   // per second
        float angularDamping = 0.0f;  // per second
        float gravityScale = 1.0f;
        bool fixedRotation = false;
        bool bullet = false;  // continuous collision against other moving bodies
    } data;

    ~Rigidbody2D() override;

    // World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Radians per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float radiansPerSecond);
    // World position of the body's origin.
    Vec2 Position() const;
    // Degrees, counter-clockwise. Setting it turns a kinematic body during the next physics step,
    // so that what stands on it is carried along; any other body turns at once.
    float Rotation() const;
    void SetRotation(float degrees);

    // Centre of mass in the body's own frame; setting it keeps the mass and the inertia about the
    // centre, and survives colliders added later.
    Vec2 CenterOfMass() const;
    void SetCenterOfMass(Vec2 local);
    Vec2 WorldCenterOfMass() const;
    float Mass() const;

    BodyType Type() const { return data.type; }
    void SetType(BodyType type);

    // The simulation switch: a body that is not simulated neither moves nor touches anything.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool on);
    bool IsAwake() const;
    void Sleep();
    // Stands the body where its object is, still and awake with no force and its sleep clock at
    // zero, as a body is made: for an object taken out of a pool.
    void Restart();

    // Applies `force` (mass times world units per second squared) at the centre of mass during the
    // next physics step only.
    void AddForce(Vec2 force);

    // The Box2D body, made on first use; for the physics components.
    b2Body& Body();
    // The nearest body on `object` or an ancestor, or nullptr.
    static Rigidbody2D* Of(GameObject& object);

protected:
    void OnCreate() override;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    void Create();
    void Release();
    void UpdateEnabled();
    void ApplyCenterOfMass();
    int Depth() const;

    b2Body* body = nullptr;
    bool simulated = true;
    std::optional<Vec2> centerOverride;
    std::optional<float> rotationTarget;  // radians, reached by a kinematic body in the next step
    std::uint64_t syncedStamp = 0;        // the object's ChangeStamp when object and body last agreed
    std::vector<Collider2D*> colliders;
};

}  // namespace rb
