/*
 * Builds animation tracks that each drive one property of a target object. Every builder passes
 * through Track, which packs typed keys into the common four-number AnimationValue and stores a
 * function that unpacks such a value and sets it on an object. Packing and unpacking must agree on
 * the order of the numbers. Where a component is needed, an object without it is left unchanged.
 */
#include "platform/render/animation_tracks.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

namespace {

// The type of the keys ends here: toValue runs once per key while the track is built, and apply
// later sees only the packed numbers. Keys stay in the order given; nothing sorts them by time.
template <class T, class ToValue>
AnimationTrack Track(std::string target, const std::vector<std::pair<float, T>>& keys, ToValue toValue,
                     std::function<void(GameObject&, const AnimationValue&)> apply) {
    AnimationTrack track;
    track.target = std::move(target);
    track.apply = std::move(apply);
    for (const auto& [time, value] : keys) track.keys.push_back({time, toValue(value)});
    return track;
}

// The two unused numbers stay zero, and the matching apply functions read only the first two.
AnimationValue OfVec2(Vec2 v) { return {v.x, v.y, 0.0f, 0.0f}; }

}  // namespace

AnimationTrack AnchoredPositionTrack(std::string target, std::vector<std::pair<float, Vec2>> keys) {
    return Track(std::move(target), keys, OfVec2, [](GameObject& object, const AnimationValue& v) {
        if (auto* rect = object.GetComponent<RectTransform>()) rect->SetAnchoredPosition({v[0], v[1]});
    });
}

AnimationTrack SizeDeltaTrack(std::string target, std::vector<std::pair<float, Vec2>> keys) {
    return Track(std::move(target), keys, OfVec2, [](GameObject& object, const AnimationValue& v) {
        if (auto* rect = object.GetComponent<RectTransform>()) rect->SetSizeDelta({v[0], v[1]});
    });
}

AnimationTrack ColorTrack(std::string target, std::vector<std::pair<float, Color>> keys) {
    return Track(
        std::move(target), keys,
        [](Color c) {
            return AnimationValue{c.r, c.g, c.b, c.a};
        },
        [](GameObject& object, const AnimationValue& v) {
            const Color c{v[0], v[1], v[2], v[3]};
            // The checks are independent, so an object carrying several of these components has
            // all of them coloured.
            if (auto* image = object.GetComponent<Image>()) image->SetColor(c);
            if (auto* label = object.GetComponent<TextLabel>()) label->SetColor(c);
            if (auto* sprite = object.GetComponent<SpriteRenderer>()) sprite->SetColor(c);
        });
}

// Pictures cannot be packed as numbers, so each key holds an index into a list that the apply
// function carries. Frames A, B, A become indices 0, 1, 2, a repeated picture taking a new entry.
// Only pointers are kept, so the pictures must outlive the track.
AnimationTrack PictureFramesTrack(std::string target, std::vector<std::pair<float, const Picture*>> frames) {
    std::vector<const Picture*> pictures;
    std::vector<std::pair<float, float>> indices;
    for (const auto& [time, picture] : frames) {
        indices.emplace_back(time, static_cast<float>(pictures.size()));
        pictures.push_back(picture);
    }
    AnimationTrack track = Track(
        std::move(target), indices,
        [](float i) {
            return AnimationValue{i, 0.0f, 0.0f, 0.0f};
        },
        [pictures](GameObject& object, const AnimationValue& v) {
            // The index travels as a float, so it is rounded to the nearest whole number rather
            // than cut off.
            const auto i = static_cast<std::size_t>(std::lround(v[0]));
            // Also stops a negative index, which turns into a huge number in the unsigned type.
            if (i >= pictures.size()) return;
            if (auto* sprite = object.GetComponent<SpriteRenderer>()) sprite->SetPicture(pictures[i]);
            if (auto* image = object.GetComponent<Image>()) image->SetPicture(pictures[i]);
        });
    // An index names a picture and is no amount: a blend on the way from 0 to 2 would pass through
    // picture 1.
    track.step = true;
    return track;
}

AnimationTrack EmissionRateTrack(std::string target, std::vector<std::pair<float, float>> keys) {
    return Track(
        std::move(target), keys,
        [](float rate) {
            return AnimationValue{rate, 0.0f, 0.0f, 0.0f};
        },
        [](GameObject& object, const AnimationValue& v) {
            // Written straight into the emitter's data, with no setter in between.
            if (auto* emitter = object.GetComponent<ParticleEmitter>()) emitter->data.rate = v[0];
        });
}

AnimationTrack RotationTrack(std::string target, std::vector<std::pair<float, float>> keys) {
    return Track(
        std::move(target), keys,
        [](float degrees) {
            // One number is enough for a plane rotation, and it stays in degrees from key to
            // object.
            return AnimationValue{degrees, 0.0f, 0.0f, 0.0f};
        },
        [](GameObject& object, const AnimationValue& v) { object.SetLocalRotation(v[0]); });
}

AnimationTrack ScaleTrack(std::string target, std::vector<std::pair<float, Vec2>> keys) {
    return Track(std::move(target), keys, OfVec2, [](GameObject& object, const AnimationValue& v) {
        // Acts on the object itself, so no component is looked up.
        object.SetLocalScale({v[0], v[1]});
    });
}

}  // namespace rb
