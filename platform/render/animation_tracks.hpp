#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/animator.hpp"

namespace rb {

// Tracks for the animation player that drive the usual targets. `target` is a path below the
// animator's object ("" for the object itself); keys are (seconds, value) in time order.

// The anchored position of a screen rectangle, canvas units.
AnimationTrack AnchoredPositionTrack(std::string target, std::vector<std::pair<float, Vec2>> keys);
// The size beyond the anchors of a screen rectangle, canvas units.
AnimationTrack SizeDeltaTrack(std::string target, std::vector<std::pair<float, Vec2>> keys);
// The colour of whatever the target shows: image, text label or picture renderer.
AnimationTrack ColorTrack(std::string target, std::vector<std::pair<float, Color>> keys);
// The picture of a picture renderer or an image, each frame held until the next.
AnimationTrack PictureFramesTrack(std::string target, std::vector<std::pair<float, const Picture*>> frames);
// The steady emission of a particle emitter, particles per second.
AnimationTrack EmissionRateTrack(std::string target, std::vector<std::pair<float, float>> keys);
// The local rotation, degrees.
AnimationTrack RotationTrack(std::string target, std::vector<std::pair<float, float>> keys);
// The local scale.
AnimationTrack ScaleTrack(std::string target, std::vector<std::pair<float, Vec2>> keys);

}  // namespace rb
