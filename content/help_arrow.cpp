/*
 * Decides from a level's layout whether the player needs a pointer to the goal, and builds that
 * pointer as a sprite with a distance label below it and a UserhelpArrow component.
 */
#include "content/help_arrow.hpp"

#include <algorithm>
#include <limits>

#include "content/art/art.hpp"
#include "content/level_file.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/text_label.hpp"
#include "ui/game/userhelp_arrow.hpp"

namespace rb {

namespace {

// Above the level's objects and the rocket, below floating texts.
constexpr int kArrowOrder = 40;

}  // namespace

bool CarriesHelpArrow(const LevelLayout& layout) {
    // A rock settles the question at once; otherwise the nearest platform not attached to the
    // rocket decides. With platforms 24 and 41 away, `nearest` is 24, not above 30, so there is no
    // arrow.
    float nearest = std::numeric_limits<float>::infinity();
    for (const LevelObject& object : layout.objects) {
        if (object.tag == "Rock") return true;
        if (object.tag == "Platform" && !object.attachToRocket) {
            nearest = std::min(nearest, (object.position - layout.rocket.position).Length());
        }
    }
    // Infinity means that no platform was counted. It would pass the distance test, so it is ruled
    // out first.
    return nearest != std::numeric_limits<float>::infinity() && nearest > kHelpArrowDistance;
}

void AddHelpArrow(GameObject& root) {
    GameObject& arrow = root.CreateChild("UserhelpArrow");
    SpriteRenderer& sprite = arrow.AddComponent<SpriteRenderer>();
    sprite.data.picture = Resources::LoadPicture(art::kHelpArrow);
    sprite.data.color = Color{1.0f, 1.0f, 1.0f, 0.9f};
    sprite.data.sortingOrder = kArrowOrder;

    GameObject& distance = arrow.CreateChild("Distance");
    // World units; it stands above the arrow whichever way the arrow turns.
    TextLabel& label = AddTextLabel(distance, "", 0.9f, TextAlignment::Bottom, true, Color{1.0f, 0.93f, 0.55f, 1.0f});
    label.data.offset = {0.0f, 0.7f};
    label.data.outline = 0.12f;
    label.data.outlineColor = Color{0.12f, 0.05f, 0.16f, 0.85f};
    label.data.sortingOrder = kArrowOrder;
    arrow.AddComponent<UserhelpArrow>();
}

}  // namespace rb
