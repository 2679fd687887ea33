/*
 * Plays keyframed states on layers and pushes the sampled values into game objects through each
 * track's setter. Play picks a state and applies its first pose at once; after that
 * AnimationSystem calls Advance, which moves each layer's clock, loops or chains states, and
 * applies the result. A layer keeps a pointer into data.states, so that vector must not be rebuilt
 * while a state plays. Layers are applied in index order, so a higher one overwrites a lower one
 * on the same value.
 */
#include "platform/render/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace rb {

namespace {

AnimationValue Evaluate(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    // A track without keys yields zeros, and Apply still hands them to the setter.
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two early returns leave time strictly inside the keys, so the found key has a
    // predecessor and b.time - a.time is above zero. With keys 10 at 0 s and 20 at 2 s, time 0.5
    // gives t = 0.25 and 12.5.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    if (track.step) return a.value;
    const float t = (time - a.time) / (b.time - a.time);
    AnimationValue out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Lerp(a.value[i], b.value[i], t);
    return out;
}

}  // namespace

void Animator::OnCreate() {
    Engine::Current().System<AnimationSystem>().Add(*this);
    if (!data.defaultState.empty()) Play(data.defaultState);
}

void Animator::OnDestroy() { Engine::Current().System<AnimationSystem>().Remove(*this); }

const AnimationState* Animator::FindState(const std::string& name) const {
    for (const auto& state : data.states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

void Animator::PlayOn(GameObject* object, const std::string& state, int layer, float normalizedTime) {
    if (object == nullptr) return;
    if (Animator* animator = object->GetComponent<Animator>()) animator->Play(state, layer, normalizedTime);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    const AnimationState* state = FindState(stateName);
    if (state == nullptr) {
        Log::Warning("animator on \"" + Object().name + "\" has no state \"" + stateName + "\"");
        return;
    }
    // An unknown state or a negative layer returns before anything changes, so whatever was
    // playing goes on.
    if (layer < 0) return;
    if (static_cast<std::size_t>(layer) >= layers.size()) layers.resize(static_cast<std::size_t>(layer) + 1);
    Layer& target = layers[static_cast<std::size_t>(layer)];
    target.state = state;
    target.time = Clamp01(normalizedTime) * state->length;
    Apply(target);
}

const std::string& Animator::CurrentStateName(int layer) const {
    static const std::string none;
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) return none;
    const Layer& l = layers[static_cast<std::size_t>(layer)];
    return l.state != nullptr ? l.state->name : none;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) return 0.0f;
    const Layer& l = layers[static_cast<std::size_t>(layer)];
    if (l.state == nullptr || l.state->length <= 0.0f) return 1.0f;
    return l.time / l.state->length;
}

void Animator::Advance(float dt) {
    for (Layer& layer : layers) {
        if (layer.state == nullptr) continue;
        layer.time += dt * data.speed;
        const float length = layer.state->length;
        if (layer.state->loop && length > 0.0f) {
            // fmod keeps the sign of the time, so running backwards needs the length added: -0.3
            // in a 2 s loop becomes 1.7.
            layer.time = std::fmod(layer.time, length);
            if (layer.time < 0.0f) layer.time += length;
        } else if (layer.time >= length) {
            const AnimationState* next = layer.state->next.empty() ? nullptr : FindState(layer.state->next);
            if (next != nullptr) {
                const float leftover = layer.time - length;
                Apply(layer);  // the ending state's last pose, before the next one takes over
                layer.state = next;
                // Time past the end carries over: 2.2 s in a 2 s state starts the next at 0.2. The
                // cap allows one change of state per call.
                layer.time = std::min(leftover, next->length);
            } else {
                layer.time = length;
            }
        } else if (layer.time < 0.0f) {
            layer.time = 0.0f;
        }
        Apply(layer);
    }
}

void Animator::Apply(const Layer& layer) {
    for (const auto& track : layer.state->tracks) {
        if (!track.apply) continue;
        GameObject* target = track.target.empty() ? &Object() : Object().Find(track.target);
        if (target != nullptr) track.apply(*target, Evaluate(track, layer.time));
    }
}

void AnimationSystem::Animate(float dt, float unscaledDt) {
    // Iterates over a copy, since setters may create or destroy animators and so change the member
    // list.
    const auto live = animators;
    for (Animator* animator : live) {
        if (animator->IsLive()) animator->Advance(animator->data.unscaledTime ? unscaledDt : dt);
    }
}

}  // namespace rb
