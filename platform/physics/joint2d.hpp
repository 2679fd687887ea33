#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class b2Joint;

namespace rb {

enum class JointType {
    Weld,       // holds the two bodies in their pose at creation
    Prismatic,  // lets them slide along `axis` only, between `lower` and `upper` when limited
    Distance,   // keeps `anchor` and `connectedAnchor` at their distance at creation: a spring
                // when `frequency` > 0, a rope between `lower` and `upper` when limited
};

// Joins the body of this object to the body of `connected`. Anchors and the axis are in the frames
// of their objects; the joint is made from the poses at creation. It ends with either body.
class Joint2D : public Behaviour<Joint2D> {
public:
    struct Data {
        JointType type = JointType::Weld;
        Ref<GameObject> connected;
        Vec2 anchor;
        Vec2 connectedAnchor;
        Vec2 axis{0.0f, 1.0f};
        bool limited = false;
        float lower = 0.0f;  // world units
        float upper = 0.0f;
        float frequency = 0.0f;     // Hz of a spring; 0: rigid
        float dampingRatio = 0.0f;  // 1: critically damped
        bool collideConnected = false;
    } data;

    ~Joint2D() override;

    void RemapRefs(const CopyMap& map) override { map.Remap(data.connected); }
    // Prismatic: how far this object has slid along the axis from its pose at creation, world units.
    float Translation() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    b2Joint* joint = nullptr;
};

}  // namespace rb
