/*
 * Builds one Box2D joint from the component's data, between this object's body and that of the
 * connected object, and takes it down again. Creation asks both Rigidbody2D components for their
 * bodies, which makes them on demand, and finds the world through the running engine. The joint
 * pointer is null while there is no joint; PhysicsWorld also clears it when Box2D removes the
 * joint together with a body.
 */
#include "platform/physics/joint2d.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

namespace {

b2Vec2 ToB2(Vec2 v) { return b2Vec2(v.x, v.y); }

}  // namespace

// After a normal OnDestroy the pointer is already null, so this second call does nothing.
Joint2D::~Joint2D() { OnDestroy(); }

void Joint2D::OnCreate() {
    GameObject& object = Object();
    Rigidbody2D* own = object.GetComponent<Rigidbody2D>();
    Rigidbody2D* other = data.connected ? data.connected->GetComponent<Rigidbody2D>() : nullptr;
    // Leaving here keeps the joint null, so Translation gives 0 and OnDestroy has nothing to
    // remove.
    if (own == nullptr || other == nullptr) {
        Log::Error("the joint on \"" + object.name + "\" needs a body on its object and on the connected object");
        return;
    }
    // Box2D measures body B against body A: the connected body is A, so a slide is this object's.
    b2Body& a = other->Body();
    b2Body& b = own->Body();
    const b2Vec2 anchor = ToB2(object.TransformPoint(data.anchor));
    b2World& world = Engine::Current().System<PhysicsWorld>().World();
    const auto finish = [&](b2JointDef& def) {
        def.collideConnected = data.collideConnected;
        // PhysicsWorld::SayGoodbye reads this pointer back to reach the component; without it the
        // joint pointer would dangle once a body is destroyed.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
        joint = world.CreateJoint(&def);
    };
    switch (data.type) {
        case JointType::Weld: {
            b2WeldJointDef def;
            def.Initialize(&a, &b, anchor);
            if (data.frequency > 0.0f)
                b2AngularStiffness(def.stiffness, def.damping, data.frequency, data.dampingRatio, &a, &b);
            finish(def);
            break;
        }
        case JointType::Prismatic: {
            b2PrismaticJointDef def;
            const Vec2 axis = data.axis.Rotated(object.Rotation());
            // Box2D takes the axis in world space and as a unit vector: (0, 2) on an unturned
            // object becomes (0, 1).
            def.Initialize(&a, &b, anchor, ToB2(axis * (1.0f / axis.Length())));
            def.enableLimit = data.limited;
            def.lowerTranslation = data.lower;
            def.upperTranslation = data.upper;
            finish(def);
            break;
        }
        case JointType::Distance: {
            b2DistanceJointDef def;
            // The anchors follow the order of the bodies: the connected object's first, for body
            // A.
            def.Initialize(&a, &b, ToB2(data.connected->TransformPoint(data.connectedAnchor)), anchor);
            if (data.limited) {
                def.minLength = data.lower;
                def.maxLength = data.upper;
            }
            if (data.frequency > 0.0f)
                b2LinearStiffness(def.stiffness, def.damping, data.frequency, data.dampingRatio, &a, &b);
            finish(def);
            break;
        }
    }
}

void Joint2D::OnDestroy() {
    if (joint == nullptr || !Engine::Exists()) return;
    Engine::Current().System<PhysicsWorld>().World().DestroyJoint(joint);
    joint = nullptr;
}

float Joint2D::Translation() const {
    // The type check is what makes the cast below valid.
    if (joint == nullptr || joint->GetType() != e_prismaticJoint) return 0.0f;
    return static_cast<const b2PrismaticJoint*>(joint)->GetJointTranslation();
}

}  // namespace rb
