/*
 * A repeating timer calls Spawn, which picks a place, takes a resting meteorite or else
 * instantiates the template, and then gives either kind a fresh random velocity.
 */
#include "flight/meteorit_spawner.hpp"

#include "flight/meteorit_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

namespace {

// Start velocity of a meteorite, world units per second.
constexpr float kMaxSideSpeed = 3.5f;
constexpr int kFallSpeedFrom = -5;  // included
constexpr int kFallSpeedTo = -10;   // excluded

}  // namespace

void MeteoritSpawner::OnStart() {
    InvokeRepeating("Spawn", 0.0f, data.spawnTime, [this] { Spawn(); });
}

void MeteoritSpawner::Spawn() {
    const GameObject* original = Resources::Template(kTemplatePath);
    // Without the template nothing falls, not even a meteorite that is resting.
    if (original == nullptr) return;
    const float x = Random::Range(data.leftEdge, data.rightEdge);
    const Vec2 at{x, data.height};
    GameObject* resting = MeteoritController::ThrowResting(at);
    GameObject& meteorit = resting != nullptr ? *resting : Instantiate(*original, at, 0.0f);
    const float vx = Random::Range(-kMaxSideSpeed, kMaxSideSpeed);
    const int vy = Random::Range(kFallSpeedFrom, kFallSpeedTo);
    // Set after ThrowResting, which hands the meteorite back without motion, so a reused one gets
    // its speed here just like a new one.
    if (auto* body = meteorit.GetComponent<Rigidbody2D>()) body->SetVelocity({vx, static_cast<float>(vy)});
}

}  // namespace rb
