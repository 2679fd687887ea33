/*
 * Picks the backdrop picture by the selected stage and scrolls it by moving its object left on
 * each update. A picture makes a copy of its own object as successor and later destroys itself, so
 * the scrolling is handed on from object to object.
 */
#include "presentation/background_movement.hpp"

#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "presentation/camera_background_color.hpp"

namespace rb {

void BackgroundMovement::UpdateAllSprites() {
    for (GameObject* object : Engine::Current().FindAllWithTag(kTag)) {
        if (auto* backdrop = object->GetComponent<BackgroundMovement>()) backdrop->UpdateSprite();
    }
}

void BackgroundMovement::UpdateSprite() {
    // UpdateAllSprites may get here before OnStart has run, so the renderer is looked up on
    // demand.
    if (!spriteRenderer) spriteRenderer = Object().GetComponent<SpriteRenderer>();
    if (!spriteRenderer) return;
    spriteRenderer->SetPicture(Resources::LoadPicture(Constants::BackgroundSpritePaths[SelectedStageIndex()]));
}

void BackgroundMovement::OnStart() {
    spriteRenderer = Object().GetComponent<SpriteRenderer>();
    // Measured on the picture the object came with, before the stage's picture replaces it.
    backgroundWidth = (spriteRenderer ? spriteRenderer->BoundsSize().x : 0.0f) - kOverlap;
    UpdateSprite();
}

void BackgroundMovement::OnUpdate() {
    if (data.backgroundShouldMove) MoveBackground();
}

void BackgroundMovement::MoveBackground() {
    GameObject& object = Object();
    const Vec3 at = object.Position();
    const float x = at.x - data.moveSpeed;
    object.SetPosition(Vec3{x, at.y, at.z});
    // x stays below 0 on later updates, so the flag limits this to one successor. A measured width
    // of 20 places it at x = 19.9.
    if (x < 0.0f && !hasSpawned) {
        hasSpawned = true;
        Instantiate(object, Vec2{backgroundWidth, at.y}, 0.0f);  // keeps the picture's depth
    }
    if (x < kVanishX) Destroy(object);
}

}  // namespace rb
