#pragma once

#include <memory>
#include <string>

union SDL_Event;

namespace rb {

struct InputState;

// Turns SDL's keyboard, window-focus and game-controller events into the game's input. Every game
// controller is opened when it is plugged in (SDL's mapping database plus the mappings of
// SDL_GAMECONTROLLERCONFIG, which SDL reads itself) and closed when it goes; the inputs of all pads
// are merged. Plays the rumbles the game asks for. Needs SDL's game-controller subsystem (Start).
class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's game-controller subsystem; false with `error` when it cannot (the game then
    // goes on with the keyboard alone).
    static bool Start(std::string& error);

    // Takes an event of its kinds into `input`; false for any other event.
    bool Handle(const SDL_Event& event, InputState& input);
    // Plays the rumble `input` asks for on every open pad that has a motor, then clears the ask.
    void PlayRumble(InputState& input);
    int PadCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace rb
