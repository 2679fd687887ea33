#pragma once

namespace rb {

class GameObject;

// The templates of the flight: the player's rocket ("Rocket"), one meteorite of a shower
// ("Meteorit") and the explosion of a crashed rocket ("Explosion").
void BuildRocketTemplate(GameObject& root);
void BuildMeteoritTemplate(GameObject& root);
void BuildExplosionTemplate(GameObject& root);

inline constexpr const char* kRocketTemplatePath = "Rocket";

}  // namespace rb
