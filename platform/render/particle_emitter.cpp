#include "platform/render/particle_emitter.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace rb {

void ParticleEmitter::OnCreate() { Engine::Current().System<ParticleSimulation>().Add(*this); }

void ParticleEmitter::OnDestroy() { Engine::Current().System<ParticleSimulation>().Remove(*this); }

void ParticleEmitter::Emit(int count) {
    // Most frames of a steady rate emit nothing: the emission point is not worked out for them.
    if (count <= 0 || static_cast<int>(particles.size()) >= data.maxParticles || !Engine::Current().Cosmetics()) return;
    const GameObject& object = Object();
    const Vec2 origin = object.TransformPoint(data.offset);
    const float baseAngle = object.Rotation();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < data.maxParticles; ++i) {
        // Draw order is fixed: angle, speed, lifetime, size.
        const float angle = baseAngle + CosmeticRandom::Range(-data.spread, data.spread);
        const float speed = CosmeticRandom::Range(data.speed.min, data.speed.max);
        Particle p;
        p.position = origin;
        p.velocity = data.direction.Rotated(angle) * speed + ownVelocity * data.inheritVelocity;
        p.lifetime = std::max(1e-3f, CosmeticRandom::Range(data.lifetime.min, data.lifetime.max));
        p.size = CosmeticRandom::Range(data.size.min, data.size.max);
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
    const Vec2 here = Object().Position().XY();
    ownVelocity = tracked ? (here - lastPosition) / dt : Vec2{};
    lastPosition = here;
    tracked = true;

    const float keep = std::max(0.0f, 1.0f - data.drag * dt);
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity = p.velocity * keep;
        p.velocity.y -= data.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (data.rate > 0.0f) {
        rateCarry += data.rate * dt;
        const int due = static_cast<int>(rateCarry);
        rateCarry -= static_cast<float>(due);
        Emit(due);
    }
}

void ParticleSimulation::Animate(float dt, float) {
    if (!Engine::Current().Cosmetics()) return;
    const auto live = emitters;
    for (ParticleEmitter* emitter : live) {
        if (emitter->IsLive()) emitter->Advance(dt);
    }
}

}  // namespace rb
