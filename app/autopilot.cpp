#include "app/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/autopilot_route.hpp"
#include "flight/black_hole_collision.hpp"
#include "flight/box.hpp"
#include "flight/meteorit_controller.hpp"
#include "flight/rocket.hpp"
#include "flight/wall_collision.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

namespace {

// Tuning, world units and seconds.
constexpr float kHoverHeight = 3.5f;     // above a touchdown point, where the descent starts
constexpr float kWaypointReach = 2.0f;   // a waypoint counts as passed this close
constexpr float kAlignDistance = 0.4f;   // horizontal error allowed before descending
constexpr float kAlignSpeed = 0.4f;      // relative horizontal speed allowed before descending
constexpr float kTouchdownSpeed = 0.6f;  // descent speed over the last units
constexpr float kSettleHeight = 0.15f;   // above touchdown, where the engines stay off
constexpr float kDropHeight = 0.8f;      // above touchdown, where it waits for a sliding platform
constexpr float kDropTime = 0.9f;        // seconds a drop from there takes
constexpr float kSlideRange = 0.3f;      // sideways travel that makes a platform a sliding one
constexpr float kMaxSideSpeed = 3.0f;
constexpr float kMaxClimb = 3.0f;
constexpr float kMaxSink = 2.5f;
constexpr float kPositionGain = 0.8f;   // per second
constexpr float kSideGain = 0.4f;       // per second: sideways, slower than the tilt can follow
constexpr float kTurnLag = 2.5f;        // seconds the rocket needs to swing its tilt around
constexpr float kBrakeShare = 0.4f;     // of the sideways acceleration at the largest tilt
constexpr float kMaxTilt = 25.0f;       // degrees
constexpr float kTiltGain = 7.0f;       // angular acceleration per radian of error
constexpr float kSpinGain = 4.5f;       // angular acceleration per radian per second
constexpr float kTurnDeadband = 0.08f;  // radians per second squared
constexpr float kHazardMargin = 3.0f;   // clearance kept from walls and black holes
constexpr float kRocketRadius = 1.6f;   // how far the rocket reaches around its hull's origin
constexpr float kFeetSpan = 2.2f;       // from the outer edge of one foot to the other
constexpr float kMeteorMargin = 3.2f;   // clearance kept from meteorites
constexpr float kMeteorHorizon = 2.0f;  // seconds looked ahead for meteorites
constexpr float kAvoidGain = 2.5f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Whether the segment from `a` to `b` passes through the box from `lo` to `hi`.
bool SegmentMeetsBox(Vec2 a, Vec2 b, Vec2 lo, Vec2 hi) {
    float enter = 0.0f;
    float leave = 1.0f;
    const float start[2] = {a.x, a.y};
    const float step[2] = {b.x - a.x, b.y - a.y};
    const float low[2] = {lo.x, lo.y};
    const float high[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(step[axis]) < 1e-6f) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - start[axis]) / step[axis];
        float t1 = (high[axis] - start[axis]) / step[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

struct Bounds {
    Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    void Add(const b2AABB& box) {
        min = {std::min(min.x, box.lowerBound.x), std::min(min.y, box.lowerBound.y)};
        max = {std::max(max.x, box.upperBound.x), std::max(max.y, box.upperBound.y)};
    }
    bool Empty() const { return min.x > max.x; }
};

// The world bounds of every shape on `object` and below it.
Bounds BoundsOf(const GameObject& object) {
    Bounds bounds;
    for (Collider2D* collider : object.GetComponentsInChildren<Collider2D>()) {
        Rigidbody2D* body = collider->AttachedBody();
        if (body == nullptr) continue;
        for (b2Fixture* f = body->Body().GetFixtureList(); f != nullptr; f = f->GetNext()) {
            if (reinterpret_cast<Collider2D*>(f->GetUserData().pointer) == collider) bounds.Add(f->GetAABB(0));
        }
    }
    return bounds;
}

// How far the rocket's lowest shape reaches below the hull's origin, in the hull's own frame.
float Clearance(const GameObject& hull) {
    float lowest = 0.0f;
    for (Rigidbody2D* body : hull.GetComponentsInChildren<Rigidbody2D>()) {
        const b2Body& b = body->Body();
        for (const b2Fixture* f = b.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            const b2Shape* shape = f->GetShape();
            auto lowestOf = [&](b2Vec2 local, float radius) {
                const b2Vec2 w = b.GetWorldPoint(local);
                lowest = std::min(lowest, hull.InverseTransformPoint({w.x, w.y}).y - radius);
            };
            if (shape->GetType() == b2Shape::e_polygon) {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < polygon->m_count; ++i) lowestOf(polygon->m_vertices[i], 0.0f);
            } else if (shape->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                lowestOf(circle->m_p, circle->m_radius);
            }
        }
    }
    return -lowest;
}

template <class T>
std::vector<T*> FindAll() {
    return Engine::Current().ActiveScene().Root().GetComponentsInChildren<T>();
}

// Whether a hazard found with the level still counts, as a search of the scene now would find it.
const Component* Present(const Ref<Component>& hazard) {
    const Component* c = hazard.Get();
    return c != nullptr && !c->IsDestroyed() && c->Object().ActiveInHierarchy() ? c : nullptr;
}

}  // namespace

Autopilot::Autopilot() : Autopilot(Style{}) {}

Autopilot::Autopilot(const Style& style) : style(style) {}

std::optional<Autopilot::Sight> Autopilot::Look() {
    const Rocket* rocket = Rocket::Instance.Get();
    const Rigidbody2D* own = rocket != nullptr ? rocket->Object().GetComponent<Rigidbody2D>() : nullptr;
    if (own == nullptr || !rocket->IsLive()) return std::nullopt;
    Sight sight{rocket->Object().Position().XY(), own->Velocity(), own->Rotation(), own->AngularVelocity(), {}, {}, {}};
    if (const GameObject* platform = Engine::Current().FindWithTag("Platform")) {
        sight.platform = platform->Position().XY();
        if (const auto* body = platform->GetComponent<Rigidbody2D>()) sight.platformVelocity = body->Velocity();
    }
    for (const MeteoritController* meteor : MeteoritController::All()) {
        if (const auto* body = meteor->Object().GetComponent<Rigidbody2D>())
            sight.meteors.push_back({body->Position(), body->Velocity()});
    }
    return sight;
}

Autopilot::Wish Autopilot::Want(const Sight& sight) {
    Rocket* rocket = Rocket::Instance.Get();
    if (rocket == nullptr || !rocket->IsLive() || rocket->DisableMovement() || rocket->LandedOnPlatform() != nullptr)
        return {};
    Survey(*rocket);
    return Steer(*rocket, sight, ChooseGoal(*rocket, sight));
}

void Autopilot::Drive(const Sight* sight) {
    Rocket* rocket = Rocket::Instance.Get();
    if (rocket == nullptr || !rocket->IsLive()) return;
    rocket->UserInput = {};
    const std::optional<Sight> now = sight != nullptr ? std::optional<Sight>(*sight) : Look();
    if (!now) return;
    const Wish wish = Want(*now);
    if (wish.handsOff) return;
    thrustCarry += wish.throttle;
    if (thrustCarry >= 1.0f) {
        thrustCarry -= 1.0f;
        rocket->UserInput.up = true;
    }
    Turn(*rocket, wish, now->tilt, now->spin);
}

void Autopilot::Survey(Rocket& rocket) {
    if (level.rocket.Get() == &rocket.Object()) return;
    level = {};
    level.rocket = &rocket.Object();
    const auto routes = FindAll<AutopilotRoute>();
    if (!routes.empty()) level.route = routes.front();
    // Meteorites can carry the same touch; they are avoided along their paths instead.
    const auto add = [&](const auto& hazards) {
        for (auto* hazard : hazards) {
            if (hazard->Object().template GetComponent<MeteoritController>() == nullptr)
                level.walls.emplace_back(hazard);
        }
    };
    add(FindAll<BlackHoleCollision>());
    add(FindAll<WallCollision>());
}

Autopilot::Goal Autopilot::ChooseGoal(Rocket& rocket, const Sight& sight) {
    GameObject& hull = rocket.Object();
    const Vec2 p = sight.position;
    const float clearance = Clearance(hull);

    const Box* box = hull.GetComponentInChildren<Box>();
    GameObject* rock = Engine::Current().FindWithTag("Rock");
    if (!routeDone) {
        const AutopilotRoute* route = level.route.Get();
        const std::vector<Vec2> none;
        const std::vector<Vec2>& points = route == nullptr || !Present(level.route) ? none : route->data.waypoints;
        while (nextWaypoint < points.size() && (points[nextWaypoint] - p).Length() < kWaypointReach) ++nextWaypoint;
        if (nextWaypoint < points.size()) return {points[nextWaypoint], {}, false};
        routeDone = true;
    }
    if (box != nullptr && !box->IsCollected() && rock != nullptr) {
        const Bounds r = BoundsOf(*rock);
        Goal goal{{rock->Position().x, r.max.y + clearance}, {}, true};
        goal.cruise = CruiseHeight(p, goal.position + Vec2{0.0f, kHoverHeight}, clearance);
        return goal;
    }
    GameObject* platform = Engine::Current().FindWithTag("Platform");
    if (platform == nullptr) return {p, {}, false};
    const Bounds top = BoundsOf(*platform);
    // A swinging platform's bounds rise with its tilt; its pivot's height plus half its thickness
    // is where a foot meets it near the middle.
    float surface = top.max.y;
    if (const auto* collider = platform->GetComponent<Collider2D>();
        collider != nullptr && collider->data.shape == ShapeType::Box) {
        surface = sight.platform.y + collider->data.offset.y + collider->data.size.y * 0.5f;
    }
    Goal goal{{sight.platform.x, surface + clearance}, sight.platformVelocity, true};
    // Both feet (or the box) must come down on the platform.
    goal.tolerance = std::clamp((top.max.x - top.min.x - kFeetSpan) * 0.5f, kAlignDistance, 2.0f * kAlignDistance);
    const float x = sight.platform.x;
    slideMin = slideSeen ? std::min(slideMin, x) : x;
    slideMax = slideSeen ? std::max(slideMax, x) : x;
    slideSeen = true;
    goal.cruise = CruiseHeight(p, goal.position + Vec2{0.0f, kHoverHeight}, clearance);
    if (slideMax - slideMin > kSlideRange) {
        goal.sliding = true;
        goal.arrivingX = x + goal.velocity.x * kDropTime;
        goal.position.x = 0.5f * (slideMin + slideMax);
        goal.velocity.x = 0.0f;
    }
    return goal;
}

float Autopilot::CruiseHeight(Vec2 from, Vec2 to, float clearance) const {
    float height = -1e9f;
    for (const Ref<Component>& wall : level.walls) {
        const Component* hazard = Present(wall);
        if (hazard == nullptr) continue;
        const Bounds b = BoundsOf(hazard->Object());
        if (b.Empty()) continue;
        // Grown by the rocket's size: the hull's origin must keep this far from it.
        const Vec2 lo = b.min - Vec2{kRocketRadius, clearance + kRocketRadius};
        const Vec2 hi = b.max + Vec2{kRocketRadius, kRocketRadius};
        if (SegmentMeetsBox(from, to, lo, hi + Vec2{0.0f, style.cruiseMargin}))
            height = std::max(height, hi.y + kHazardMargin);
    }
    return height;
}

Vec2 Autopilot::Avoidance(const Sight& sight) const {
    const Vec2 p = sight.position;
    const Vec2 v = sight.velocity;
    Vec2 push;
    const auto repel = [&](Vec2 from, float distance, float margin, float urgency) {
        if (distance >= margin) return;
        const Vec2 away = p - from;
        const float length = away.Length();
        const Vec2 direction = length > 1e-4f ? away / length : Vec2{0.0f, 1.0f};
        push += direction * (kAvoidGain * (margin - distance) * urgency);
    };
    for (const Ref<Component>& wall : level.walls) {
        const Component* hazard = Present(wall);
        if (hazard == nullptr) continue;
        const Bounds b = BoundsOf(hazard->Object());
        if (b.Empty()) continue;
        const Vec2 nearest{std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y)};
        repel(nearest, (p - nearest).Length(), kHazardMargin, 1.0f);
    }

    const Vec2 g = Physics2D::Gravity();
    for (const Meteor& meteor : sight.meteors) {
        const Vec2 m0 = meteor.position;
        const Vec2 mv = meteor.velocity;
        float best = std::numeric_limits<float>::max();
        float when = 0.0f;
        Vec2 at;
        for (float t = 0.0f; t <= kMeteorHorizon; t += 0.1f) {
            const Vec2 m = m0 + mv * t + g * (0.5f * t * t);
            const Vec2 r = p + v * t;
            const float d = (m - r).Length();
            if (d < best) {
                best = d;
                when = t;
                at = m - v * t;  // where the meteorite will be, seen from the rocket's drift
            }
        }
        repel(at, best, kMeteorMargin, 1.0f / (0.5f + when));
    }
    return push;
}

std::optional<Autopilot::Assembly> Autopilot::AssemblyOf(const GameObject& hull) {
    float mass = 0.0f;
    Vec2 centre;
    for (Rigidbody2D* body : hull.GetComponentsInChildren<Rigidbody2D>()) {
        if (!body->Simulated()) continue;
        mass += body->Mass();
        centre += body->WorldCenterOfMass() * body->Mass();
    }
    if (mass <= 0.0f) return std::nullopt;
    centre = centre / mass;
    float inertia = 0.0f;
    float damped = 0.0f;
    for (Rigidbody2D* body : hull.GetComponentsInChildren<Rigidbody2D>()) {
        if (!body->Simulated()) continue;
        const b2Body& b = body->Body();
        const Vec2 arm = body->WorldCenterOfMass() - centre;
        const float own = b.GetInertia() - b.GetMass() * b2Dot(b.GetLocalCenter(), b.GetLocalCenter());
        const float swing = b.GetMass() * Vec2::Dot(arm, arm);
        inertia += own + swing;
        damped += own * body->data.angularDamping + swing * body->data.linearDamping;
    }
    return Assembly{mass, centre, inertia, inertia > 0.0f ? damped / inertia : 0.0f};
}

Vec2 Autopilot::Target(const Goal& goal, Vec2 p, float relativeX, float tilt) {
    Vec2 target = goal.position;
    const float offset = goal.position.x - p.x;
    if (!goal.touchdown) {
        descending = false;
    } else if (!descending) {
        // A moving platform needs some tilt to keep up with it.
        const float allowedTilt = style.alignTilt + (goal.velocity.x != 0.0f ? style.alignTilt : 0.0f);
        descending =
            std::fabs(offset) < goal.tolerance && std::fabs(relativeX) < kAlignSpeed && std::fabs(tilt) < allowedTilt;
    } else if (std::fabs(offset) > 3.0f * goal.tolerance) {
        descending = false;
    }
    if (goal.touchdown && !descending) target.y += kHoverHeight;
    if (!descending && std::fabs(offset) > goal.tolerance) target.y = std::max(target.y, goal.cruise);
    return target;
}

Vec2 Autopilot::DesiredVelocity(const Goal& goal, Vec2 p, Vec2 target, float drift, float height) const {
    const Vec2 g = Physics2D::Gravity();
    // Off to the side while going down: stop sinking until lined up again; a sliding platform is
    // waited for just above its height.
    const bool offCentre = std::fabs(goal.position.x - p.x) > goal.tolerance;
    const bool wait =
        descending &&
        (offCentre || (goal.sliding && height < kDropHeight && std::fabs(goal.arrivingX - p.x) > goal.tolerance));
    const float waitHeight = offCentre ? std::max(height, kDropHeight) : kDropHeight;

    // No faster sideways than it can stop in the distance left.
    Vec2 desired;
    const float ahead = target.x - p.x - drift * kTurnLag;
    const float brake = kBrakeShare * std::fabs(g.y) * std::tan(kMaxTilt * kDegToRad);
    const float speed =
        std::min({kMaxSideSpeed, std::sqrt(2.0f * brake * std::fabs(ahead)), kSideGain * std::fabs(ahead)});
    desired.x = goal.velocity.x + std::copysign(speed, ahead);
    if (wait) {
        desired.y = (waitHeight - height) * kPositionGain;
    } else if (descending) {
        desired.y = goal.velocity.y - std::clamp(0.5f * height, kTouchdownSpeed, kMaxSink);
    } else {
        desired.y = std::clamp((target.y - p.y) * kPositionGain, -kMaxSink, kMaxClimb);
    }
    return desired;
}

float Autopilot::TurnAuthority(const Rocket& rocket, const Assembly& assembly, float tilt) {
    const GameObject* engine = rocket.data.refEngine.Get();
    const Vec2 lever =
        (engine != nullptr ? engine->Position().XY() : rocket.Object().Position().XY()) - assembly.centre;
    return assembly.inertia > 0.0f
               ? std::fabs(Cross(lever, Vec2{1.0f, 0.0f}.Rotated(tilt))) * rocket.EngineForce().x / assembly.inertia
               : 0.0f;
}

void Autopilot::Turn(Rocket& rocket, const Wish& wish, float tilt, float spin) {
    if (wish.authority <= 0.0f) return;
    const float wantedTurn = kTiltGain * (wish.tilt - tilt) * kDegToRad - kSpinGain * spin;
    if (std::fabs(wantedTurn) < kTurnDeadband) {
        turnCarry = 0.0f;
        return;
    }
    turnCarry += std::min(1.0f, std::fabs(wantedTurn) / wish.authority);
    if (turnCarry < 1.0f) return;
    turnCarry -= 1.0f;
    // Left pushes the engine along the hull's right axis: the nose turns counter-clockwise.
    if (wantedTurn > 0.0f) {
        rocket.UserInput.left = true;
    } else {
        rocket.UserInput.right = true;
    }
}

Autopilot::Wish Autopilot::Steer(Rocket& rocket, const Sight& sight, const Goal& goal) {
    const std::optional<Assembly> assembly = AssemblyOf(rocket.Object());
    if (!assembly) return {};
    const Vec2 p = sight.position;
    const Vec2 v = sight.velocity;
    const float tilt = sight.tilt;
    const Vec2 g = Physics2D::Gravity();

    // The rocket turns slowly, so it judges its sideways motion by where its present tilt is
    // taking it: the velocity it will have once it has turned.
    const float tiltPull = -std::fabs(g.y) * std::tan(std::clamp(tilt, -60.0f, 60.0f) * kDegToRad);
    const Vec2 relative = v - goal.velocity;
    const float drift = relative.x + tiltPull * style.turnLead;

    const Vec2 target = Target(goal, p, relative.x, tilt);
    // Touching down: hands off, so the legs settle without thrust rocking the rocket.
    const float height = p.y - goal.position.y;
    if (descending && height < kSettleHeight) return {};
    const Vec2 desired = DesiredVelocity(goal, p, target, drift, height) + Avoidance(sight);

    // The thrust that gives the wanted acceleration, as a tilt and a throttle.
    const Vec2 accel{(desired.x - goal.velocity.x - drift) * style.velocityGain, (desired.y - v.y) * style.climbGain};
    const Vec2 force = (accel - g) * assembly->mass;
    float wantedTilt = force.y > 0.0f ? std::atan2(-force.x, force.y) * kRadToDeg : 0.0f;
    wantedTilt = std::clamp(wantedTilt, -kMaxTilt, kMaxTilt);
    const Vec2 up = Vec2{0.0f, 1.0f}.Rotated(tilt);
    const float thrust = rocket.EngineForce().y;
    const float throttle = thrust > 0.0f ? std::clamp(Vec2::Dot(force, up) / thrust, 0.0f, 1.0f) : 0.0f;
    return {false, wantedTilt, throttle, TurnAuthority(rocket, *assembly, tilt), assembly->damping};
}

}  // namespace rb
