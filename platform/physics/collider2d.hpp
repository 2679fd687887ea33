#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class b2Fixture;

namespace rb {

class Rigidbody2D;

enum class ShapeType {
    Box,      // `size` wide and high around `offset`, turned by `angle`
    Circle,   // `radius` around `offset`
    Polygon,  // convex, 3 to 8 `points`
    Chain,    // two-sided edges through `points`, closed when `loop` is set
};

// A collision shape in its object's frame, part of the body of the nearest Rigidbody2D on its
// object or an ancestor; without one, the object gets a static body. Contacts of this shape reach
// the components of the object that carries it, and only those.
class Collider2D : public Behaviour<Collider2D> {
public:
    struct Data {
        ShapeType shape = ShapeType::Box;
        Vec2 size{1.0f, 1.0f};
        float radius = 0.5f;
        Vec2 offset;
        float angle = 0.0f;  // degrees
        std::vector<Vec2> points;
        bool loop = false;
        float density = 1.0f;  // mass per square world unit
        float friction = 0.4f;
        float restitution = 0.0f;  // 0: no bounce, 1: full bounce
    } data;

    ~Collider2D() override;

    // Box2D's limit on polygon corners.
    static constexpr int kMaxPolygonPoints = 8;

    Rigidbody2D* AttachedBody() const { return attached; }

protected:
    void OnCreate() override;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void Build();
    void Clear();
    void ApplyFilter();
    void Forget(b2Fixture* fixture);

    Rigidbody2D* attached = nullptr;
    std::vector<b2Fixture*> fixtures;
};

}  // namespace rb
