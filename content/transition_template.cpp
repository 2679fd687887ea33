#include "content/transition_template.hpp"

#include <utility>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/render/animation_tracks.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/menu/scene_transition.hpp"

namespace rb {

namespace {

// The cover is a disc growing from the middle of the screen until it covers every corner of
// the widest window (canvas units), in this many seconds of real time.
constexpr float kCoveredSize = 5200.0f;
constexpr float kCoverSeconds = 0.55f;
constexpr int kKeys = 12;

AnimationState Grow(const char* name, float fromSize, float toSize) {
    std::vector<std::pair<float, Vec2>> keys;
    for (int i = 0; i <= kKeys; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kKeys);
        // Slow at the small end, where the disc is seen whole, fast where it fills the screen.
        const float k = fromSize < toSize ? t * t : 1.0f - (1.0f - t) * (1.0f - t);
        const float size = Lerp(fromSize, toSize, k);
        keys.emplace_back(t * kCoverSeconds, Vec2{size, size});
    }
    AnimationState state;
    state.name = name;
    state.length = kCoverSeconds;
    state.tracks.push_back(SizeDeltaTrack("", std::move(keys)));
    return state;
}

}  // namespace

void BuildSceneTransitionTemplate(GameObject& root) {
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.data.sizeDelta = {0.0f, 0.0f};
    Image& cover = root.AddComponent<Image>();
    // A rounded square with corners of half its size is a disc.
    cover.data.cornerRadius = kCoveredSize * 0.5f;
    Animator& animator = root.AddComponent<Animator>();
    animator.data.states = {Grow("SmallToBig", 0.0f, kCoveredSize),
                            Grow(SceneTransition::kRevealState, kCoveredSize, 0.0f)};
    animator.data.defaultState = "SmallToBig";
    // Covers also run while a paused game has stopped game time.
    animator.data.unscaledTime = true;
    root.AddComponent<SceneTransition>();
}

}  // namespace rb
