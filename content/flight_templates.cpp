#include "content/flight_templates.hpp"

#include "content/looks.hpp"
#include "flight/explosion.hpp"
#include "flight/foot_collison.hpp"
#include "flight/meteorit_controller.hpp"
#include "flight/rocket.hpp"
#include "flight/wall_collision.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/particle_emitter.hpp"
#include "presentation/engine_sound.hpp"

namespace rb {

namespace {

// The rocket, in world units: a hull 1 wide from y -0.9 to the nose at 1.3, an engine part at
// the bottom of the hull, and two feet 0.6 below the hull's bottom on sprung legs.
constexpr float kFootX = 0.85f;
constexpr float kFootY = -1.45f;
constexpr float kLegTravel = 0.2f;  // how far a foot can be pushed up, world units
// Per second, on every part alike so the assembly slows as one: the spin of a short tap on a side
// thruster falls to a tenth within 1.5 s, and a rocket rocking on its feet settles.
constexpr float kSpinDamping = 4.0f;

Collider2D& AddPolygon(GameObject& object, std::vector<Vec2> points, float density) {
    Collider2D& c = object.AddComponent<Collider2D>();
    c.data.shape = ShapeType::Polygon;
    c.data.points = std::move(points);
    c.data.density = density;
    return c;
}

void AddFoot(GameObject& hull, const char* name, float side) {
    GameObject& foot = hull.CreateChild(name);
    foot.tag = "Rocket";
    foot.SetLocalPosition(Vec2{side * kFootX, kFootY});
    Rigidbody2D& body = foot.AddComponent<Rigidbody2D>();
    body.data.linearDamping = 0.1f;
    body.data.angularDamping = kSpinDamping;
    Collider2D& pad = foot.AddComponent<Collider2D>();
    pad.data.size = {0.5f, 0.12f};
    pad.data.density = 0.6f;
    // Low enough that a foot touching down while drifting slides a little instead of catching and
    // tripping the rocket over.
    pad.data.friction = 0.5f;
    // The strut runs from the pad up and inwards into the hull's side.
    AddPolygon(foot, {{side * -0.04f, 0.06f}, {side * 0.04f, 0.06f}, {side * -0.31f, 0.8f}, {side * -0.39f, 0.8f}},
               0.6f);

    Joint2D& slide = foot.AddComponent<Joint2D>();
    slide.data.type = JointType::Prismatic;
    slide.data.connected = &hull;
    slide.data.axis = {0.0f, 1.0f};
    slide.data.limited = true;
    slide.data.lower = 0.0f;
    slide.data.upper = kLegTravel;
    Joint2D& spring = foot.AddComponent<Joint2D>();
    spring.data.type = JointType::Distance;
    spring.data.connected = &hull;
    spring.data.connectedAnchor = {side * kFootX, 0.0f};
    spring.data.frequency = 6.0f;
    spring.data.dampingRatio = 1.0f;
    foot.AddComponent<FootCollison>();
}

}  // namespace

void BuildRocketTemplate(GameObject& root) {
    root.tag = "Rocket";
    Rigidbody2D& body = root.AddComponent<Rigidbody2D>();
    body.data.linearDamping = 0.1f;
    body.data.angularDamping = kSpinDamping;
    AddPolygon(root, {{-0.5f, -0.9f}, {0.5f, -0.9f}, {0.5f, 0.6f}, {0.0f, 1.3f}, {-0.5f, 0.6f}}, 0.6f);

    GameObject& engine = root.CreateChild("Engine");
    engine.tag = "Rocket";
    engine.SetLocalPosition(Vec2{0.0f, -0.62f});
    Rigidbody2D& engineBody = engine.AddComponent<Rigidbody2D>();
    engineBody.data.linearDamping = 0.1f;
    engineBody.data.angularDamping = kSpinDamping;
    // Inside the hull's outline, so the hull always touches first and a crash is the hull's.
    Collider2D& nozzle = engine.AddComponent<Collider2D>();
    nozzle.data.shape = ShapeType::Circle;
    nozzle.data.radius = 0.26f;
    engine.AddComponent<Joint2D>().data.connected = &root;

    GameObject& exhaust = engine.CreateChild("Exhaust");
    exhaust.SetLocalPosition(Vec2{0.0f, -0.3f});
    ParticleEmitter& flame = exhaust.AddComponent<ParticleEmitter>();
    flame.data.direction = {0.0f, -1.0f};
    flame.data.spread = 12.0f;
    flame.data.speed = {3.0f, 5.0f};
    flame.data.lifetime = {0.25f, 0.45f};
    flame.data.inheritVelocity = 1.0f;
    flame.data.colorOverLife = {{0.0f, Color{1.0f, 0.95f, 0.6f, 1.0f}},
                                {0.4f, Color{1.0f, 0.5f, 0.1f, 0.9f}},
                                {1.0f, Color{0.4f, 0.4f, 0.4f, 0.0f}}};

    GameObject& centre = root.CreateChild("CenterOfMass");
    centre.SetLocalPosition(Vec2{0.0f, 0.3f});

    AddFoot(root, "FootLeft", -1.0f);
    AddFoot(root, "FootRight", 1.0f);

    Rocket& rocket = root.AddComponent<Rocket>();
    rocket.data.centerOfMass = &centre;
    rocket.data.refEngine = &engine;
    rocket.data.engineForce = {4.0f, 6.5f};
    // After the rocket: it hears which engines fired in the step just run.
    root.AddComponent<EngineSound>();
    DressRocket(root);
}

void BuildMeteoritTemplate(GameObject& root) {
    root.tag = "Meteorit";
    root.AddComponent<Rigidbody2D>();
    Collider2D& rock = root.AddComponent<Collider2D>();
    rock.data.shape = ShapeType::Polygon;
    rock.data.points = {{0.6f, 0.0f}, {0.3f, 0.5f}, {-0.3f, 0.55f}, {-0.6f, 0.1f}, {-0.4f, -0.45f}, {0.25f, -0.5f}};
    rock.data.density = 2.0f;
    rock.data.restitution = 0.2f;
    root.AddComponent<MeteoritController>();
    // A meteorite that hits the rocket destroys it.
    root.AddComponent<WallCollision>();
    DressMeteorit(root);
}

void BuildExplosionTemplate(GameObject& root) {
    root.name = "Explosion";
    ParticleEmitter& fire = root.AddComponent<ParticleEmitter>();
    fire.data.direction = {0.0f, 1.0f};
    fire.data.spread = 180.0f;
    fire.data.speed = {1.5f, 6.0f};
    fire.data.lifetime = {0.4f, 0.9f};
    fire.data.drag = 2.0f;
    fire.data.maxParticles = 300;
    fire.data.colorOverLife = {{0.0f, Color{1.0f, 0.9f, 0.5f, 1.0f}},
                               {0.3f, Color{1.0f, 0.4f, 0.1f, 0.9f}},
                               {1.0f, Color{0.25f, 0.2f, 0.2f, 0.0f}}};

    // The burst's emission rate falls from 400 to 0 per second; "done" follows once the last
    // particles have faded.
    Animator& animator = root.AddComponent<Animator>();
    AnimationTrack rate;
    rate.apply = [](GameObject& target, const AnimationValue& v) {
        if (auto* emitter = target.GetComponent<ParticleEmitter>()) emitter->data.rate = v[0];
    };
    rate.keys = {{0.0f, {400.0f}}, {0.5f, {0.0f}}};
    animator.data.states.push_back({"explode", 1.5f, false, Explosion::kDoneState, {rate}});
    animator.data.states.push_back({Explosion::kDoneState, 1.0f, false, "", {}});
    animator.data.defaultState = "explode";
    root.AddComponent<Explosion>();
    DressExplosion(root);
}

}  // namespace rb
