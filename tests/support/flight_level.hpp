#pragma once

#include <string>
#include <string_view>

#include "app/flight_run.hpp"
#include "foundation/stage.hpp"

namespace rb {
class Engine;
}

namespace rb::test {

class TestEngine;
class UiDriver;

// The fuel the running level's rocket burns while the player holds the key of that SDL name for
// five frames.
int FuelBurntHolding(UiDriver& player, std::string_view key);

// Registers the game's content with `engine` (once) and makes level `index` of `stage` the layout given
// as level-file text, in place of the shipped file.
void UseLevel(Engine& engine, Stage stage, int index, const std::string& levelJson);

// Opens level 0 of `stage` as `levelJson` lays it out, as a stage panel starts it (no tutorial),
// runs its first frame and turns gravity off: the rocket alone and weightless.
void OpenWeightless(TestEngine& engine, Stage stage, const std::string& levelJson);

// Flies that level with keys held as `script` says ("FROM TO KEYS" lines).
FlightResult FlyScript(Engine& engine, Stage stage, int index, const std::string& script, double maxSeconds = 30.0);

}  // namespace rb::test
