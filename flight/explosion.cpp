/*
 * Spawns a copy of the explosion template with its sound, then polls the animator every frame and
 * destroys the object at the final state.
 */
#include "flight/explosion.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/animator.hpp"
#include "presentation/game_sounds.hpp"

namespace rb {

void Explosion::CreateExplosion(Vec3 pos) {
    const GameObject* original = Resources::Template(kTemplatePath);
    if (original == nullptr) return;
    GameObject& explosion = Instantiate(*original, Vec2{pos.x, pos.y + 2.0f}, 0.0f);
    // The instantiation was given only x and y; this second placement adds the depth of `pos`.
    explosion.SetPosition(Vec3{pos.x, pos.y + 2.0f, pos.z});
    GameSounds::Explosion();
}

void Explosion::OnStart() { animator = Object().GetComponent<Animator>(); }

void Explosion::OnUpdate() {
    if (!animator || animator->CurrentStateName(0) != kDoneState) return;
    Destroy(Object());
    Log::Info("done...");
}

}  // namespace rb
