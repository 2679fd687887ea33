#pragma once

#include <cstdint>

namespace rb {

// The engine's clocks. Game time is frame time multiplied by the time scale.
struct TimeState {
    double gameTime = 0.0;      // seconds of game time since the engine started
    double unscaledTime = 0.0;  // seconds of unscaled frame time since the engine started
    double sceneTime = 0.0;     // seconds of game time since the active scene was loaded
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;  // one physics step, seconds
    // Frames per second the start-up asks for (60, the game's own rate). Every frame is 1/60 s of
    // game time whatever it says, and a window draws whenever a frame is due.
    int targetFrameRate = -1;
    int vSyncCount = 1;  // 0 = off, n = wait for every n-th display refresh
    std::uint64_t frameCount = 0;
    // Real seconds from the start of the window's previous picture to the start of this frame's,
    // in the first frame of a picture; 0 in the frames it runs after that to catch up. Without a
    // window every frame is a picture of 1/60 s.
    float pictureInterval = 0.0f;
    bool inFixedStep = false;
    // While above 0 the game stands still whatever the time scale says: something covers it whole
    // (a full-screen advertisement), as a phone stops an app it covers.
    int holds = 0;
};

// Reads and sets the clocks of the running engine.
class Time {
public:
    // Seconds of game time of this frame, or of one physics step inside OnFixedUpdate.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Real seconds since the previous picture began, or 0 in a frame that begins no picture.
    static float PictureInterval();
    static float FixedDeltaTime();
    static float TimeScale();
    // 0 stops game time, physics, timed calls and routine waits; 1 is normal speed.
    static void SetTimeScale(float scale);
    static float TimeSinceLevelLoad();
    static double GameTime();
    static double UnscaledTime();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static int VSyncCount();
    static void SetVSyncCount(int count);
    static std::uint64_t FrameCount();
    // Stops the game until the matching ReleaseGame: no game time passes, so no physics step, timed
    // call or routine wait runs, and the game's key queries answer false. The time scale is kept.
    // Real-time things (interface animations, a count-down on unscaled time) go on.
    static void HoldGame();
    static void ReleaseGame();
    static bool GameHeld();
};

}  // namespace rb
