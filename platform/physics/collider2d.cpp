/*
 * Builds Box2D fixtures from a collider's shape data and takes them away again. Build finds the
 * rigid body to attach to, or adds a static one, converts the shape into that body's frame and
 * registers the collider with it; Clear undoes this. `attached` is null after Clear, and the body
 * must live until then. After either step the body's centre of mass is applied again, because its
 * set of fixtures has changed.
 */
#include "platform/physics/collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

Collider2D::~Collider2D() { Clear(); }

void Collider2D::OnCreate() { Build(); }

void Collider2D::OnActiveChanged(bool) { ApplyFilter(); }

void Collider2D::OnDestroy() { Clear(); }

void Collider2D::Build() {
    GameObject& object = Object();
    attached = Rigidbody2D::Of(object);
    if (attached == nullptr) {
        attached = &object.AddComponent<Rigidbody2D>();
        attached->SetType(BodyType::Static);
    }
    b2Body& body = attached->Body();
    attached->colliders.push_back(this);

    // Shapes are given in this object's frame and stored in the body's frame, scaled by this
    // object's scale (bodies themselves have none).
    const GameObject& bodyObject = attached->Object();
    const Vec2 origin = bodyObject.Position().XY();
    const float turn = bodyObject.Rotation();
    auto toBody = [&](Vec2 local) {
        const Vec2 w = object.TransformPoint(local);
        // Local to world, then into the body's frame. For an unturned body at (3, 1), the world
        // point (5, 1) becomes (2, 0).
        const Vec2 b = (w - origin).Rotated(-turn);
        return b2Vec2(b.x, b.y);
    };
    const Vec2 scale = object.LossyScale();

    b2FixtureDef def;
    def.density = data.density;
    def.friction = data.friction;
    def.restitution = data.restitution;
    // Leads from a fixture back to its collider, so the fixture must not outlive this object; the
    // destructor's Clear sees to that.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    auto add = [&](const b2Shape& shape) {
        // CreateFixture copies the shape, so a local one will do.
        def.shape = &shape;
        fixtures.push_back(body.CreateFixture(&def));
    };

    switch (data.shape) {
        case ShapeType::Box:
        case ShapeType::Polygon: {
            std::vector<Vec2> corners = data.points;
            if (data.shape == ShapeType::Box) {
                const Vec2 h = data.size * 0.5f;
                corners.clear();
                for (const Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
                    corners.push_back(data.offset + c.Rotated(data.angle));
                }
            }
            std::vector<b2Vec2> points;
            for (const Vec2 c : corners) points.push_back(toBody(c));
            b2PolygonShape polygon;
            // Points beyond kMaxPolygonPoints are dropped, and Box2D makes a convex hull of the
            // rest.
            polygon.Set(points.data(), static_cast<int32>(std::min<std::size_t>(points.size(), kMaxPolygonPoints)));
            add(polygon);
            break;
        }
        case ShapeType::Circle: {
            b2CircleShape circle;
            circle.m_p = toBody(data.offset);
            // A circle cannot be stretched, so the larger scale counts, without its sign: radius
            // 0.5 at scale (2, -3) becomes 1.5.
            circle.m_radius = data.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            add(circle);
            break;
        }
        case ShapeType::Chain: {
            const std::size_t n = data.points.size();
            const std::size_t edges = data.loop ? n : n - 1;
            // With no points `n - 1` wraps to a huge number; the n >= 2 test stops the loop before
            // it matters. Four points give three edges, or four in a loop, where % n joins the
            // last to the first.
            for (std::size_t i = 0; n >= 2 && i < edges; ++i) {
                b2EdgeShape edge;
                edge.SetTwoSided(toBody(data.points[i]), toBody(data.points[(i + 1) % n]));
                add(edge);
            }
            break;
        }
    }
    attached->ApplyCenterOfMass();
    // Must follow the fixtures' creation: they start with the default filter, which would let an
    // inactive object's collider touch things.
    ApplyFilter();
}

void Collider2D::ApplyFilter() {
    // A collider on an inactive object below an active body stops touching anything.
    b2Filter filter;
    // With an empty mask the fixture matches no category. It stays on the body, so activating the
    // object just restores the default filter.
    if (!Object().ActiveInHierarchy()) filter.maskBits = 0;
    for (b2Fixture* fixture : fixtures) fixture->SetFilterData(filter);
}

// Drops the pointer without destroying the fixture, so that Clear will not pass it to
// DestroyFixture.
void Collider2D::Forget(b2Fixture* fixture) { std::erase(fixtures, fixture); }

void Collider2D::Clear() {
    // Makes a second call harmless: OnDestroy and the destructor both come here.
    if (attached == nullptr) return;
    b2Body& body = attached->Body();
    for (b2Fixture* fixture : fixtures) body.DestroyFixture(fixture);
    fixtures.clear();
    std::erase(attached->colliders, this);
    attached->ApplyCenterOfMass();
    attached = nullptr;
}

}  // namespace rb
