/*
 * Gives objects that already have colliders, emitters and named parts something to show: sprites,
 * filled shapes and particle settings. The rocket, meteorite and explosion are dressed by fixed
 * recipes, whereas a level object is first sorted by its components, tag and collider, and may get
 * a picture drawn to its own measurements. The ghost takes its sprites from the rocket template,
 * so that template has to be dressed before a ghost is added. The layers of one sorting order
 * decide what covers what.
 */
#include "content/looks.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/art/art.hpp"
#include "content/flight_templates.hpp"
#include "flight/black_hole_collision.hpp"
#include "flight/box.hpp"
#include "flight/ghost.hpp"
#include "flight/wall_collision.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/animation_tracks.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "presentation/background_movement.hpp"
#include "presentation/camera_background_color.hpp"

namespace rb {

namespace {

// Draw order, back to front.
enum Order : int {
    kBackdrop = -100,
    kGround = 0,
    kWall = 1,
    kPlatform = 2,
    kBlackHole = 3,
    kTrail = 4,
    kMeteorit = 5,
    kRock = 6,
    kGhost = 7,  // its pictures keep their order among themselves, all below the exhaust
    kExhaust = 8,
    kFeet = 9,
    kEngine = 10,
    kHull = 11,
    kCrate = 12,
    // Smoke takes one less and the flash one more, 29 and 31, so both numbers have to stay free.
    kExplosion = 30,
};

// World units per frame the menu's backdrop scrolls by.
constexpr float kMenuBackdropSpeed = 0.012f;

// How far below its surface line the ground is filled, world units (below the field's bottom).
constexpr float kGroundDepth = 8.0f;

// Returns the new sprite so that a caller can go on to set its flip or colour.
SpriteRenderer& AddSprite(GameObject& object, const Picture* picture, int order) {
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.data.picture = picture;
    sprite.data.sortingOrder = order;
    return sprite;
}

// Makes a picture's name from its kind and measurements: a crate of 1.5 by 2 becomes
// "Look/Crate/1.5/2". Numbers keep three significant digits, so 1.231 and 1.234 both end up as
// "/1.23".
std::string Measure(const char* kind, const std::vector<float>& numbers) {
    std::string path = std::string("Look/") + kind;
    char buffer[32];
    for (const float n : numbers) {
        std::snprintf(buffer, sizeof buffer, "/%.3g", n);
        path += buffer;
    }
    return path;
}

// The one collider of an object, when it has exactly one.
const Collider2D* SoleCollider(const GameObject& object) {
    const auto colliders = object.GetComponents<Collider2D>();
    return colliders.size() == 1 ? colliders.front() : nullptr;
}

// Centred and unturned, so a picture of the box's size placed at the object's origin covers it.
// Null gives false, which lets callers read the collider's size straight after this test.
bool IsPlainBox(const Collider2D* c) {
    return c != nullptr && c->data.shape == ShapeType::Box && c->data.offset == Vec2{} && c->data.angle == 0.0f;
}

void AddShapes(GameObject& object, Color fill, Color outline, float width, int order, float groundDepth = 0.0f) {
    ShapeRenderer& shapes = object.AddComponent<ShapeRenderer>();
    shapes.data = {fill, outline, width, order, groundDepth};
}

void DressBlackHole(GameObject& object, const Collider2D* hole) {
    // Anything but a single circle falls back to radius 1. The picture sits on a child, so scaling
    // and turning it leaves the hole's collider as it is; a radius of 2.5 shows the picture at 2.5
    // times its unscaled size.
    const float radius = hole != nullptr && hole->data.shape == ShapeType::Circle ? hole->data.radius : 1.0f;
    GameObject& look = object.CreateChild("Look");
    if (hole != nullptr) look.SetLocalPosition(hole->data.offset);
    look.SetLocalScale({radius, radius});
    AddSprite(look, Resources::LoadPicture(art::kBlackHole), kBlackHole);
    // The disc turns slowly, clockwise.
    Animator& spin = look.AddComponent<Animator>();
    // One full turn in 8 seconds is 45 degrees a second. The last angle looks the same as the
    // first, so the repeat shows no jump.
    spin.data.states.push_back({"spin", 8.0f, true, "", {RotationTrack("", {{0.0f, 0.0f}, {8.0f, -360.0f}})}});
    spin.data.defaultState = "spin";
}

}  // namespace

void DressRocket(GameObject& rocket) {
    AddSprite(rocket, Resources::LoadPicture(art::kHull), kHull);
    // Parts are found by name, and a rocket without one of them is dressed without it.
    if (GameObject* engine = rocket.Find("Engine")) AddSprite(*engine, Resources::LoadPicture(art::kEngine), kEngine);
    for (const char* name : {"FootLeft", "FootRight"}) {
        if (GameObject* foot = rocket.Find(name)) {
            // One foot picture serves both sides. The foot's position, not its name, decides the
            // mirroring: it is flipped when it lies left of the rocket's centre.
            AddSprite(*foot, Resources::LoadPicture(art::kFoot), kFeet).data.flipX = foot->LocalPosition().x < 0.0f;
        }
    }
    for (ParticleEmitter* flame : rocket.GetComponentsInChildren<ParticleEmitter>(true)) {
        flame->data.picture = Resources::LoadPicture(art::kPuff);
        flame->data.sortingOrder = kExhaust;
        // The soft puff shows about half its square: larger than a plain disc of the same size.
        flame->data.size = {0.5f, 0.7f};
        // Smaller than either starting size, so the puffs shrink as they age.
        flame->data.endSize = 0.35f;
    }
}

namespace {

// How opaque the ghost's pictures are.
constexpr float kGhostAlpha = 0.4f;

// Copies the pictures of `from` and its children onto `to`, translucent, in the ghost's place of
// the draw order: the rocket's own parts, without its bodies and behaviours.
void CopyLooks(const GameObject& from, GameObject& to) {
    // Multiplying the alpha keeps differences between parts: an opaque hull becomes 0.4, and a
    // part already at 0.5 becomes 0.2.
    if (const SpriteRenderer* sprite = from.GetComponent<SpriteRenderer>()) {
        SpriteRenderer& copy = to.AddComponent<SpriteRenderer>();
        copy.data = sprite->data;
        copy.data.color.a *= kGhostAlpha;
        copy.data.sortingOrder = kGhost;
    }
    // A child is made even when it has no sprite, because parts further down take their position,
    // rotation and scale through it.
    for (const auto& child : from.Children()) {
        GameObject& part = to.CreateChild(child->name);
        part.SetLocalPosition(child->LocalPosition());
        part.SetLocalRotation(child->LocalRotation());
        part.SetLocalScale(child->LocalScale());
        CopyLooks(*child, part);
    }
}

}  // namespace

// The sprites are copied once, here; later changes to the template do not reach this ghost.
// Without a template the object still gets its Ghost component, but no pictures.
void AddGhost(Scene& scene) {
    GameObject& ghost = scene.CreateObject("Ghost");
    if (const GameObject* rocket = Resources::Template(kRocketTemplatePath)) CopyLooks(*rocket, ghost);
    ghost.AddComponent<Ghost>();
}

void DressMeteorit(GameObject& meteorit) {
    AddSprite(meteorit, Resources::LoadPicture(art::kMeteorit), kMeteorit);
    GameObject& trail = meteorit.CreateChild("Trail");
    ParticleEmitter& embers = trail.AddComponent<ParticleEmitter>();
    embers.data.direction = {0.0f, 1.0f};
    embers.data.spread = 40.0f;
    embers.data.speed = {0.2f, 0.6f};
    embers.data.lifetime = {0.5f, 0.8f};
    embers.data.size = {0.7f, 1.0f};
    // The embers more than double in size while their colour fades to nothing, so they dissolve
    // instead of vanishing at full strength.
    embers.data.endSize = 2.2f;
    // With lifetimes of 0.5 to 0.8 seconds, this rate keeps roughly 15 to 24 embers alive at once.
    embers.data.rate = 30.0f;
    embers.data.picture = Resources::LoadPicture(art::kPuff);
    embers.data.sortingOrder = kTrail;
    embers.data.colorOverLife = {{0.0f, Color{1.0f, 0.75f, 0.35f, 0.8f}},
                                 {0.5f, Color{0.85f, 0.35f, 0.2f, 0.4f}},
                                 {1.0f, Color{0.4f, 0.3f, 0.3f, 0.0f}}};
}

void DressExplosion(GameObject& explosion) {
    const Picture* puff = Resources::LoadPicture(art::kPuff);
    // Runs before the smoke is created below; otherwise the smoke's emitter would be among those
    // found and be treated as fire.
    for (ParticleEmitter* fire : explosion.GetComponentsInChildren<ParticleEmitter>(true)) {
        fire->data.picture = puff;
        fire->data.sortingOrder = kExplosion;
        // About twice the rocket's height across at its widest.
        fire->data.size = {0.9f, 1.8f};
        fire->data.endSize = 2.6f;
    }
    GameObject& smoke = explosion.CreateChild("Smoke");
    ParticleEmitter& cloud = smoke.AddComponent<ParticleEmitter>();
    cloud.data.direction = {0.0f, 1.0f};
    cloud.data.spread = 60.0f;
    cloud.data.speed = {0.4f, 1.4f};
    cloud.data.lifetime = {0.7f, 1.0f};
    cloud.data.size = {1.0f, 1.6f};
    cloud.data.endSize = 2.4f;
    cloud.data.gravity = -0.6f;  // smoke rises
    cloud.data.picture = puff;
    cloud.data.sortingOrder = kExplosion - 1;
    // Starts fully transparent and is densest at a fifth of its life, so a puff neither pops in
    // nor cuts off.
    cloud.data.colorOverLife = {{0.0f, Color{0.35f, 0.28f, 0.32f, 0.0f}},
                                {0.2f, Color{0.32f, 0.26f, 0.30f, 0.55f}},
                                {1.0f, Color{0.25f, 0.22f, 0.26f, 0.0f}}};
    GameObject& flash = explosion.CreateChild("Flash");
    // Invisible by its own colour: the tracks added below are what make it show, so an explosion
    // without an Animator never flashes.
    AddSprite(flash, puff, kExplosion + 1).data.color = Color{1.0f, 0.95f, 0.8f, 0.0f};
    // A white flash that swells and fades in the first 0.4 s; smoke while the fire burns, gone
    // before the explosion removes itself.
    if (auto* animator = explosion.GetComponent<Animator>()) {
        for (AnimationState& state : animator->data.states) {
            // Just the default state is extended. The tracks address "Flash" and "Smoke" by name,
            // so these strings must match the children created above.
            if (state.name != animator->data.defaultState) continue;
            state.tracks.push_back(ScaleTrack("Flash", {{0.0f, {2.0f, 2.0f}}, {0.4f, {12.0f, 12.0f}}}));
            state.tracks.push_back(
                ColorTrack("Flash", {{0.0f, Color{1.0f, 0.97f, 0.85f, 1.0f}}, {0.4f, Color{1.0f, 0.6f, 0.3f, 0.0f}}}));
            // The smoke's rate starts at 40 and reaches zero at 0.45 seconds. Puffs live one
            // second at most, so the last are gone by about 1.45 seconds.
            state.tracks.push_back(EmissionRateTrack("Smoke", {{0.0f, 40.0f}, {0.45f, 0.0f}}));
        }
    }
}

// The order of the tests matters: behaviours come first, then tags, then any collider at all. A
// Box whose collider is turned or off centre is not drawn as a crate but goes on to the later
// tests. An object that matches none and has no collider stays undressed.
void DressLevelObject(GameObject& object) {
    const Collider2D* sole = SoleCollider(object);
    const bool moon = SelectedStageIndex() == static_cast<std::size_t>(Stage::moon);
    if (object.GetComponent<BlackHoleCollision>() != nullptr) {
        DressBlackHole(object, sole);
    } else if (object.GetComponent<WallCollision>() != nullptr) {
        AddShapes(object, Color{0.86f, 0.16f, 0.22f, 1.0f}, Color{1.0f, 0.78f, 0.32f, 1.0f}, 0.12f, kWall);
    } else if (object.GetComponent<Box>() != nullptr && IsPlainBox(sole)) {
        const Vec2 size = sole->data.size;
        AddSprite(object, art::MadeToMeasure(Measure("Crate", {size.x, size.y}), [size] { return art::Crate(size); }),
                  kCrate);
    } else if (object.tag == "Rock" && sole != nullptr && sole->data.shape != ShapeType::Chain) {
        // The rock picture is drawn from an outline: a polygon gives its points, a circle 24
        // points around its rim, and a box starts empty and has its corners added next.
        std::vector<Vec2> outline = sole->data.shape == ShapeType::Polygon ? sole->data.points
                                    : sole->data.shape == ShapeType::Circle
                                        ? CirclePoints(sole->data.offset, sole->data.radius, 24)
                                        : std::vector<Vec2>{};
        if (sole->data.shape == ShapeType::Box) {
            // A 2 by 1 box has half sizes 1 and 0.5, so its corners run from (-1, -0.5)
            // counter-clockwise to (-1, 0.5) before they are turned by the collider's angle and
            // moved by its offset.
            const Vec2 h = sole->data.size * 0.5f;
            for (const Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
                outline.push_back(sole->data.offset + c.Rotated(sole->data.angle));
            }
        }
        // The stage leads the key, so the same outline is named "Look/Rock/0/..." on the moon and
        // "Look/Rock/1/..." elsewhere, and the two stones do not share a name.
        std::vector<float> key{moon ? 0.0f : 1.0f};
        for (const Vec2 p : outline) key.insert(key.end(), {p.x, p.y});
        AddSprite(object,
                  art::MadeToMeasure(Measure("Rock", key), [outline, moon] { return art::Rock(outline, moon); }),
                  kRock);
    } else if (object.tag == "Platform" && IsPlainBox(sole)) {
        const Vec2 size = sole->data.size;
        AddSprite(object,
                  art::MadeToMeasure(Measure("Pad", {size.x, size.y}), [size] { return art::LandingPad(size); }),
                  kPlatform);
    } else if (object.tag == "Platform") {
        // Platforms that are not one plain box have no single size to draw a pad for, so their
        // collider shapes are filled instead.
        AddShapes(object, Color{0.80f, 0.84f, 0.90f, 1.0f}, Color{1.0f, 0.80f, 0.18f, 1.0f}, 0.1f, kPlatform);
    } else if (!object.GetComponents<Collider2D>().empty()) {
        // Ground and ledges in the stage's stone, lighter than the backdrop's ridges behind them.
        const Color fill = moon ? Color{0.46f, 0.40f, 0.55f, 1.0f} : Color{0.50f, 0.25f, 0.16f, 1.0f};
        const Color edge = moon ? Color{0.78f, 0.72f, 0.88f, 1.0f} : Color{0.92f, 0.56f, 0.36f, 1.0f};
        AddShapes(object, fill, edge, 0.1f, kGround, kGroundDepth);
    }
}

void AddBackdrops(Scene& scene) {
    // Tiles a picture width apart (less the overlap that hides the seams) across the field and its
    // margins; they stand still behind the level.
    const float step = art::kBackdropWidth - BackgroundMovement::kOverlap;
    // Three tiles, centred at minus one step, zero and plus one step; together they span three
    // picture widths less two overlaps.
    for (int i = -1; i <= 1; ++i) {
        GameObject& backdrop = scene.CreateObject("Backdrop");
        backdrop.tag = BackgroundMovement::kTag;
        backdrop.SetLocalPosition(Vec3{static_cast<float>(i) * step, art::kBackdropCentreY, 50.0f});
        AddSprite(backdrop, Resources::LoadPicture(art::kMoonBackdrop), kBackdrop);
        backdrop.AddComponent<BackgroundMovement>();
    }
}

void AddMenuBackdrop(Scene& scene, float bottom) {
    // One picture centred on the view; it makes its successor as it scrolls past the middle.
    GameObject& backdrop = scene.CreateObject("Backdrop");
    backdrop.tag = BackgroundMovement::kTag;
    // The picture is placed by its centre, so half its height is added to put its lower edge at
    // `bottom`.
    backdrop.SetLocalPosition(Vec3{0.0f, bottom + art::kBackdropHeight * 0.5f, 50.0f});
    AddSprite(backdrop, Resources::LoadPicture(art::kMenuBackdrop), kBackdrop);
    BackgroundMovement& movement = backdrop.AddComponent<BackgroundMovement>();
    // Scrolling is switched on here; the tiles of AddBackdrops keep the component's default
    // settings.
    movement.data.backgroundShouldMove = true;
    movement.data.moveSpeed = kMenuBackdropSpeed;
}

}  // namespace rb
