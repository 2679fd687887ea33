#include "flight/meteorit_controller.hpp"

#include "platform/core/game_object.hpp"

namespace rb {

void MeteoritController::OnStart() {
    Invoke("DestroySelf", kLifetime, [this] { DestroySelf(); });
}

void MeteoritController::DestroySelf() { Destroy(Object()); }

}  // namespace rb
