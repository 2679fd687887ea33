/*
 * Loads the level's best landing once at the start, then places its object each frame from the
 * recorder's step count. Having no clock of its own, it stays in step with the rocket.
 */
#include "flight/ghost.hpp"

#include <algorithm>

#include "flight/flight_recorder.hpp"
#include "foundation/constants.hpp"
#include "foundation/tutorial_mode.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/preferences.hpp"

namespace rb {

Ref<Ghost> Ghost::Instance;

void Ghost::OnCreate() { TakeInstance(Instance, *this); }

void Ghost::OnStart() {
    // The recorder fills in stage, level and hash in its OnCreate, so they are read here and not
    // in this object's own OnCreate.
    const FlightRecorder* tape = FlightRecorder::Instance.Get();
    const bool shown = tape != nullptr && tape->Keeps() && TutorialMode::Preference() == 0 &&
                       PlayerPrefs::GetInt(Constants::PlayerPref_ghost, 1) != 0;
    if (shown) {
        const Replay& flight = tape->Recording();
        std::string error;
        best = FlightRecorder::LoadKept(
            FlightRecorder::BestPath(Engine::Current().DataDir(), flight.stage, flight.level),
            [&flight](Stage, int) { return flight.levelHash; }, error);
        if (!error.empty()) Log::Warning(error + "; no ghost");
        // FollowTo subtracts one from the number of poses, which would wrap around for an empty
        // list.
        if (best && best->poses.empty()) best.reset();
    }
    if (!best) {
        Object().SetActive(false);
        return;
    }
    FollowTo(0);
}

void Ghost::OnUpdate() {
    if (const FlightRecorder* tape = FlightRecorder::Instance.Get()) FollowTo(tape->Recording().steps.size());
}

void Ghost::FollowTo(std::size_t steps) {
    if (!best) return;
    // After its last pose the landing is over: the ghost stays where it stood.
    const std::size_t last = (best->poses.size() - 1) * Replay::kPoseEvery;
    // With 5 poses `last` is 4 * kPoseEvery, and any higher step count is cut to it.
    const std::optional<RocketPose> pose = best->PoseAt(static_cast<double>(std::min(steps, last)));
    if (!pose) return;
    Object().SetPositionAndRotation(Vec2{pose->x, pose->y}, pose->rotation);
}

}  // namespace rb
