/*
 * Forwards each call to the clocks of the current engine, looked up afresh every time, so nothing
 * is kept here between calls.
 */
#include "platform/core/time.hpp"

#include "platform/core/engine.hpp"

namespace rb {

namespace {
TimeState& Clock() { return Engine::Current().time; }
}  // namespace

// Inside a physics step the step's length replaces the frame's, so the same movement code works in
// both places; UnscaledDeltaTime makes no such switch.
float Time::DeltaTime() { return Clock().inFixedStep ? Clock().fixedDeltaTime : Clock().deltaTime; }
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::PictureInterval() { return Clock().pictureInterval; }
float Time::FixedDeltaTime() { return Clock().fixedDeltaTime; }
float Time::TimeScale() { return Clock().timeScale; }
// A negative scale becomes 0: game time can stand still but not run backwards.
void Time::SetTimeScale(float scale) { Clock().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::TimeSinceLevelLoad() { return static_cast<float>(Clock().sceneTime); }
double Time::GameTime() { return Clock().gameTime; }
double Time::UnscaledTime() { return Clock().unscaledTime; }
int Time::TargetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Clock().targetFrameRate = framesPerSecond; }
int Time::VSyncCount() { return Clock().vSyncCount; }
void Time::SetVSyncCount(int count) { Clock().vSyncCount = count < 0 ? 0 : count; }
std::uint64_t Time::FrameCount() { return Clock().frameCount; }
// Holds are counted, so two overlapping holders need two releases before the game goes on.
void Time::HoldGame() { ++Clock().holds; }
void Time::ReleaseGame() {
    // A release without a hold is ignored; a count below 0 would swallow the next hold.
    if (Clock().holds > 0) --Clock().holds;
}
bool Time::GameHeld() { return Clock().holds > 0; }

}  // namespace rb
