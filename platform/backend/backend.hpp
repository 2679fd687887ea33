#pragma once

#include <cstdint>
#include <optional>

namespace rb {

class Engine;

// Where frames come from and go to: a window, or nothing at all for tests and simulations.
class Backend {
public:
    virtual ~Backend() = default;
    // Reads the player's input for the next frame into the engine; false when the player closed the game.
    virtual bool BeginFrame(Engine& engine) = 0;
    // Real seconds the next frame advances the game by.
    virtual double FrameSeconds() = 0;
    // Draws and presents the frame, then waits as frame pacing asks.
    virtual void EndFrame(Engine& engine) = 0;
};

// Runs frames until the game quits, the backend stops, or `maxFrames` frames have run.
// Returns the number of frames run.
std::uint64_t RunLoop(Engine& engine, Backend& backend, std::optional<std::uint64_t> maxFrames);

}  // namespace rb
