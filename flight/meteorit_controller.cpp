/*
 * Keeps meteorites in two lists that live in an engine system: the flying ones, and the resting
 * ones that are inactive and ready for another throw. Creation enters a meteorite among the
 * flying, DestroySelf moves it to the resting list when its lifetime timer fires, and ThrowResting
 * moves it back. Destruction clears it from both lists, so neither is left with a pointer to a
 * dead component.
 */
#include "flight/meteorit_controller.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/particle_emitter.hpp"
#include "presentation/game_sounds.hpp"

namespace rb {

namespace {

struct Meteorites : EngineSystem {
    std::vector<MeteoritController*> flying;
    std::vector<MeteoritController*> resting;
};

Meteorites& Pool() { return Engine::Current().System<Meteorites>(); }

}  // namespace

const std::vector<MeteoritController*>& MeteoritController::All() { return Pool().flying; }

void MeteoritController::OnCreate() { Pool().flying.push_back(this); }

void MeteoritController::OnDestroy() {
    Meteorites& pool = Pool();
    std::erase(pool.flying, this);
    std::erase(pool.resting, this);
}

void MeteoritController::OnStart() {
    Invoke("DestroySelf", kLifetime, [this] { DestroySelf(); });
}

void MeteoritController::DestroySelf() {
    GameObject& object = Object();
    object.SetActive(false);
    Engine::Current().System<PhysicsWorld>().ForgetContactsOf(object);
    Meteorites& pool = Pool();
    std::erase(pool.flying, this);
    pool.resting.push_back(this);
}

GameObject* MeteoritController::ThrowResting(Vec2 position) {
    Meteorites& pool = Pool();
    if (pool.resting.empty()) return nullptr;
    // The meteorite that came to rest last goes first, so taking it is a cheap pop from the end.
    MeteoritController& meteorit = *pool.resting.back();
    pool.resting.pop_back();
    GameObject& object = meteorit.Object();
    object.SetAsLastSibling();
    object.SetPosition(position);
    object.SetRotation(0.0f);
    for (ParticleEmitter* trail : object.GetComponentsInChildren<ParticleEmitter>(true)) trail->Restart();
    object.SetActive(true);
    if (auto* body = object.GetComponent<Rigidbody2D>()) body->Restart();
    Engine::Current().StartAgain(meteorit);
    // DestroySelf removed it from this list, so it is entered again, at the end as the newest
    // throw.
    pool.flying.push_back(&meteorit);
    return &object;
}

void MeteoritController::OnContactBegin(const Contact& contact) {
    GameSounds::MeteoriteHit(contact.relativeVelocity.Length());
}

}  // namespace rb
