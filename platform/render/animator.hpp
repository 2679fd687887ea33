#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"

namespace rb {

// Up to four channels of an animated value (a position uses two, a colour four).
using AnimationValue = std::array<float, 4>;

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the state
    AnimationValue value{};
};

// Animates one value of the animator's object or of a descendant through a setter.
struct AnimationTrack {
    std::string target;  // path below the animator's object ("Panel/Title"); empty: the object itself
    std::function<void(GameObject& target, const AnimationValue& value)> apply;
    std::vector<Keyframe> keys;  // in time order
    bool step = false;           // hold each key until the next one (picture frames) instead of blending
};

struct AnimationState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::string next;  // a state that follows when this one ends (not looping); empty: hold the last pose
    std::vector<AnimationTrack> tracks;
};

// The animation player: named states played on layers. The default state starts on layer 0 when the
// animator is created. It runs on game time, or on real time when `unscaledTime` is set (so a pause
// panel can slide while the time scale is 0).
class Animator : public Behaviour<Animator> {
public:
    struct Data {
        std::vector<AnimationState> states;
        std::string defaultState;
        float speed = 1.0f;
        bool unscaledTime = false;
    } data;

    // Plays `state` on `layer` from `normalizedTime` (0 = start, 1 = end); an unknown state is a warning.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    // Plays `state` on the animator of `object`; nothing when `object` is null or has no animator.
    static void PlayOn(GameObject* object, const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    // The current state's name on the layer, or "" when nothing plays there.
    const std::string& CurrentStateName(int layer = 0) const;
    // Time in the current state divided by its length: 0..1 for a state that does not loop (held at 1
    // once it has ended), the fraction of the current round for a looping state.
    float NormalizedTime(int layer = 0) const;
    float Speed() const { return data.speed; }
    void SetSpeed(float speed) { data.speed = speed; }

    // Advances every layer by `dt` seconds (already chosen scaled or real) and applies the poses.
    void Advance(float dt);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Layer {
        const AnimationState* state = nullptr;
        float time = 0.0f;
    };
    const AnimationState* FindState(const std::string& name) const;
    void Apply(const Layer& layer);

    std::vector<Layer> layers;
};

// Advances all live animators once a frame, after timed calls and routines.
class AnimationSystem : public EngineSystem {
public:
    void Add(Animator& animator) { animators.push_back(&animator); }
    void Remove(Animator& animator) { std::erase(animators, &animator); }
    void Animate(float dt, float unscaledDt) override;

private:
    std::vector<Animator*> animators;
};

}  // namespace rb
