#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace rb {

// A backdrop picture (an object tagged "Background" with a picture renderer): shows the stage's
// backdrop and, when asked to, scrolls left forever, each picture making one successor to its
// right as it crosses x = 0 and vanishing beyond x = -50.
class BackgroundMovement : public Behaviour<BackgroundMovement> {
public:
    static constexpr const char* kTag = "Background";
    static constexpr float kOverlap = 0.1f;  // world units shared by neighbouring pictures
    static constexpr float kVanishX = -50.0f;

    struct Data {
        float moveSpeed = 0.0f;  // world units to the left per frame
        bool backgroundShouldMove = false;
    } data;

    // Gives every backdrop of the live scenes the picture of the stage under "Stage".
    static void UpdateAllSprites();
    void UpdateSprite();

    float BackgroundWidth() const { return backgroundWidth; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void MoveBackground();

    float backgroundWidth = 0.0f;
    bool hasSpawned = false;
    Ref<SpriteRenderer> spriteRenderer;
};

}  // namespace rb
