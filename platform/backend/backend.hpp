#pragma once

#include <cstdint>
#include <optional>

namespace rb {

class Engine;

// Where frames come from and go to: a window, or nothing at all for tests and simulations. Every
// frame advances the game by kFrameSeconds, in the window as without one, so a flight flies the
// same wherever it runs; a window draws a picture after the frames that real time owes.
class Backend {
public:
    // The game's frame: one physics step and one round of per-frame calls, seconds.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    virtual ~Backend() = default;
    // Reads the player's input for the next frame into the engine; false when the player closed the game.
    virtual bool BeginFrame(Engine& engine) = 0;
    // After the frame: draws it when it is the last one real time owes, then waits as frame pacing asks.
    virtual void EndFrame(Engine& engine) = 0;
};

// Runs frames until the game quits, the backend stops, or `maxFrames` frames have run.
// Returns the number of frames run.
std::uint64_t RunLoop(Engine& engine, Backend& backend, std::optional<std::uint64_t> maxFrames);

}  // namespace rb
