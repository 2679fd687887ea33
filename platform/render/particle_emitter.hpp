#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/resources.hpp"

namespace rb {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

// A colour at a point of a particle's life, 0 (born) to 1 (gone).
struct ColorKey {
    float time = 0.0f;
    Color color;
};

// One live particle, in world space.
struct Particle {
    Vec2 position;
    Vec2 velocity;     // world units per second
    float age = 0.0f;  // seconds
    float lifetime = 1.0f;
    float size = 0.1f;  // diameter at birth, world units
};

// Throws particles out of its object on request (Emit) and, when `rate` is set, steadily. Each one
// leaves along the object's `direction` within `spread` degrees to either side, slows with `drag`,
// falls with `gravity`, and changes size and colour over its life. Particles move in the world
// once emitted. All draws come from the engine's cosmetic random stream: a run replays exactly, and
// no flight depends on how many particles were drawn.
class ParticleEmitter : public Behaviour<ParticleEmitter> {
public:
    struct Data {
        Vec2 offset;                      // emission point, in the object's own axes
        Vec2 direction{0.0f, -1.0f};      // in the object's own axes
        float spread = 10.0f;             // degrees to either side of `direction`
        FloatRange speed{4.0f, 6.0f};     // world units per second
        FloatRange lifetime{0.4f, 0.6f};  // seconds
        FloatRange size{0.3f, 0.4f};      // world units
        float endSize = 1.0f;             // size at the end of life as a multiple of the size at birth
        std::vector<ColorKey> colorOverLife{{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
        float inheritVelocity = 0.0f;      // share of the emitter's own motion a particle takes along
        float drag = 0.0f;                 // fraction of speed lost per second
        float gravity = 0.0f;              // world units per second squared, downward
        float rate = 0.0f;                 // particles per second emitted without being asked; 0: none
        int maxParticles = 200;            // emission beyond this many live particles is dropped
        int sortingOrder = 0;              // draw order among the world's renderers
        const Picture* picture = nullptr;  // drawn on each particle; nullptr: a plain disc
    } data;

    // Emits `count` particles at once (up to the `maxParticles` limit).
    void Emit(int count);
    const std::vector<Particle>& Particles() const { return particles; }
    Color ColorAt(const Particle& particle) const;
    float SizeAt(const Particle& particle) const;

    // Ages and moves every particle by `dt` seconds of game time and removes the ended ones.
    void Advance(float dt);
    // Starts again as a new emitter: no particles, no motion followed, advanced after every other.
    void Restart();
    // Asks for the memory Advance reads (the object and the particles) ahead of time.
    void Prefetch() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Ages and moves the particles, `slow` first changing each one's velocity, and closes up over
    // the ended ones.
    template <class Slow>
    void Move(float dt, Slow slow);

    std::vector<Particle> particles;
    Vec2 lastPosition;
    Vec2 ownVelocity;
    bool tracked = false;
    float rateCarry = 0.0f;  // fraction of a particle owed by `rate`
};

// Advances every live emitter once a frame, on game time, so a pause freezes the particles.
class ParticleSimulation : public EngineSystem {
public:
    void Add(ParticleEmitter& emitter) { emitters.push_back(&emitter); }
    void Remove(ParticleEmitter& emitter) { std::erase(emitters, &emitter); }
    void Animate(float dt, float unscaledDt) override;

private:
    std::vector<ParticleEmitter*> emitters;
};

}  // namespace rb
