#include "flight/meteorit_controller.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "presentation/game_sounds.hpp"

namespace rb {

namespace {

struct LiveMeteorites : EngineSystem {
    std::vector<MeteoritController*> meteorites;
};

}  // namespace

const std::vector<MeteoritController*>& MeteoritController::All() {
    return Engine::Current().System<LiveMeteorites>().meteorites;
}

void MeteoritController::OnCreate() { Engine::Current().System<LiveMeteorites>().meteorites.push_back(this); }

void MeteoritController::OnDestroy() { std::erase(Engine::Current().System<LiveMeteorites>().meteorites, this); }

void MeteoritController::OnStart() {
    Invoke("DestroySelf", kLifetime, [this] { DestroySelf(); });
}

void MeteoritController::DestroySelf() { Destroy(Object()); }

void MeteoritController::OnContactBegin(const Contact& contact) {
    GameSounds::MeteoriteHit(contact.relativeVelocity.Length());
}

}  // namespace rb
