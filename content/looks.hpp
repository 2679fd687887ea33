#pragma once

namespace rb {

class GameObject;
class Scene;

// The game's look, added to what the flight code builds with colliders and behaviours: pictures,
// shape renderers and particle emitters, and the draw order that keeps the rocket readable.

// The rocket template: hull, engine and feet pictures, and the exhaust's look.
void DressRocket(GameObject& rocket);
// The meteorite template: its picture and a trail of embers.
void DressMeteorit(GameObject& meteorit);
// The explosion template: fire puffs and a flash.
void DressExplosion(GameObject& explosion);
// One object of a level layout, by what it is: black hole, deadly wall, crate, rock, landing
// platform, or ground and ledges in the selected stage's stone.
void DressLevelObject(GameObject& object);
// The ghost of the level's best landing: the rocket template's pictures, translucent and behind
// the rocket.
void AddGhost(Scene& scene);
// The game scene's backdrop: a row of backdrop pictures across the playing field.
void AddBackdrops(Scene& scene);
// The menu's backdrop, scrolling left for ever, its bottom edge at `bottom` (world units).
void AddMenuBackdrop(Scene& scene, float bottom);

}  // namespace rb
