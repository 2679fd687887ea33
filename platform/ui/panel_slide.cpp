/*
 * Builds animation states that each hold a single anchored-position track: a slide sampled from an
 * easing curve, or a rest with one key at time zero. Nothing moves here; an animation player has
 * to play the returned state.
 */
#include "platform/ui/panel_slide.hpp"

#include <utility>
#include <vector>

#include "platform/render/animation_tracks.hpp"

namespace rb {

namespace {

// Keys of the eased curve: the tracks blend linearly between keys, so a few of them trace it.
constexpr int kEaseKeys = 12;

float EaseOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

}  // namespace

AnimationState SlideState(std::string name, Vec2 from, Vec2 to, float seconds, std::string target) {
    std::vector<std::pair<float, Vec2>> keys;
    // The bound is inclusive, giving 13 keys, so the last one lands on `to` at `seconds`. Halfway
    // in time (i = 6) k is already 0.875.
    for (int i = 0; i <= kEaseKeys; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kEaseKeys);
        const float k = EaseOutCubic(t);
        keys.emplace_back(t * seconds, Vec2{Lerp(from.x, to.x, k), Lerp(from.y, to.y, k)});
    }
    AnimationState state;
    state.name = std::move(name);
    state.length = seconds;
    state.tracks.push_back(AnchoredPositionTrack(std::move(target), std::move(keys)));
    return state;
}

AnimationState RestState(std::string name, Vec2 at, std::string target) {
    AnimationState state;
    state.name = std::move(name);
    state.length = 0.0f;
    state.tracks.push_back(AnchoredPositionTrack(std::move(target), {{0.0f, at}}));
    return state;
}

}  // namespace rb
