#include "platform/render/particle_emitter.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace rb {

void ParticleEmitter::OnCreate() { Engine::Current().System<ParticleSimulation>().Add(*this); }

void ParticleEmitter::OnDestroy() { Engine::Current().System<ParticleSimulation>().Remove(*this); }

void ParticleEmitter::Emit(int count) {
    // Most frames of a steady rate emit nothing: the emission point is not worked out for them.
    if (count <= 0 || static_cast<int>(particles.size()) >= data.maxParticles) return;
    Engine& engine = Engine::Current();
    if (!engine.Cosmetics()) return;
    LooksRandomSource& draws = engine.cosmeticRandom;
    const GameObject& object = Object();
    const Vec2 origin = object.TransformPoint(data.offset);
    const float baseAngle = object.Rotation();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < data.maxParticles; ++i) {
        // Draw order is fixed: angle, speed, lifetime, size.
        const float angle = baseAngle + draws.Range(-data.spread, data.spread);
        const float speed = draws.Range(data.speed.min, data.speed.max);
        Particle p;
        p.position = origin;
        p.velocity = data.direction.Rotated(angle) * speed + ownVelocity * data.inheritVelocity;
        p.lifetime = std::max(1e-3f, draws.Range(data.lifetime.min, data.lifetime.max));
        p.size = draws.Range(data.size.min, data.size.max);
        particles.push_back(p);
    }
}

Color ParticleEmitter::ColorAt(const Particle& particle) const {
    const auto& keys = data.colorOverLife;
    if (keys.empty()) return Color{};
    const float t = Clamp01(particle.age / particle.lifetime);
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return Lerp(keys[i - 1].color, keys[i].color, span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

float ParticleEmitter::SizeAt(const Particle& particle) const {
    return particle.size * Lerp(1.0f, data.endSize, Clamp01(particle.age / particle.lifetime));
}

void ParticleEmitter::Advance(float dt) {
    if (dt <= 0.0f) return;
    // Only an emitter whose particles take some of its motion along follows its own motion.
    if (data.inheritVelocity != 0.0f) {
        const Vec2 here = Object().Position().XY();
        ownVelocity = tracked ? (here - lastPosition) / dt : Vec2{};
        lastPosition = here;
        tracked = true;
    }

    const float keep = std::max(0.0f, 1.0f - data.drag * dt);
    const float fall = data.gravity * dt;
    // With no drag and no gravity (a meteorite's trail) the velocities stay as they are.
    if (keep == 1.0f && fall == 0.0f) {
        Move(dt, [](Particle&) {});
    } else {
        Move(dt, [keep, fall](Particle& p) {
            p.velocity = p.velocity * keep;
            p.velocity.y -= fall;
        });
    }

    if (data.rate > 0.0f) {
        rateCarry += data.rate * dt;
        const int due = static_cast<int>(rateCarry);
        rateCarry -= static_cast<float>(due);
        if (due > 0) Emit(due);
    }
}

template <class Slow>
void ParticleEmitter::Move(float dt, Slow slow) {
    auto step = [dt, slow](Particle& p) {
        p.age += dt;
        slow(p);
        p.position += p.velocity * dt;
    };
    // The particles are moved where they are up to the first that ended; from there on each is
    // written back over the ended ones before it, so the list closes up in the same pass.
    Particle* p = particles.data();
    Particle* const end = p + particles.size();
    for (; p != end; ++p) {
        step(*p);
        if (!(p->age < p->lifetime)) break;
    }
    if (p == end) return;
    Particle* kept = p;
    for (++p; p != end; ++p) {
        Particle moved = *p;
        step(moved);
        *kept = moved;
        kept += moved.age < moved.lifetime ? 1 : 0;
    }
    particles.erase(particles.begin() + (kept - particles.data()), particles.end());
}

void ParticleEmitter::Prefetch() const {
    const char* object = reinterpret_cast<const char*>(&Object());
    for (std::size_t line = 0; line < sizeof(GameObject); line += 64) __builtin_prefetch(object + line);
    const char* first = reinterpret_cast<const char*>(particles.data());
    const std::size_t bytes = particles.size() * sizeof(Particle);
    for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(first + line, 1);
}

void ParticleEmitter::Restart() {
    particles.clear();
    lastPosition = {};
    ownVelocity = {};
    tracked = false;
    rateCarry = 0.0f;
    ParticleSimulation& simulation = Engine::Current().System<ParticleSimulation>();
    simulation.Remove(*this);
    simulation.Add(*this);
}

void ParticleSimulation::Animate(float dt, float) {
    if (!Engine::Current().Cosmetics()) return;
    // Advancing adds or removes no emitter, so the list is walked as it is. Many emitters (a
    // shower's trails), their objects and their particles lie all over memory: each is fetched a
    // few emitters ahead. A few stay at hand anyway.
    constexpr std::size_t kNear = 4;
    constexpr std::size_t kFar = 8;
    constexpr std::size_t kMany = 32;
    const std::size_t count = emitters.size();
    const std::size_t fetched = count > kMany ? count : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFar < fetched) {
            const char* far = reinterpret_cast<const char*>(emitters[i + kFar]);
            for (std::size_t line = 0; line < sizeof(ParticleEmitter); line += 64) __builtin_prefetch(far + line);
        }
        if (i + kNear < fetched) emitters[i + kNear]->Prefetch();
        if (emitters[i]->IsLive()) emitters[i]->Advance(dt);
    }
}

}  // namespace rb
