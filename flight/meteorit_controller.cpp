#include "flight/meteorit_controller.hpp"

#include "platform/core/game_object.hpp"
#include "presentation/game_sounds.hpp"

namespace rb {

void MeteoritController::OnStart() {
    Invoke("DestroySelf", kLifetime, [this] { DestroySelf(); });
}

void MeteoritController::DestroySelf() { Destroy(Object()); }

void MeteoritController::OnContactBegin(const Contact& contact) { GameSounds::MeteoriteHit(contact.relativeVelocity.Length()); }

}  // namespace rb
