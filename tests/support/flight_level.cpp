/*
 * Puts hand-written levels into the game and flies them. UseLevel installs level text as the
 * template the game loads; OpenWeightless then starts that level through the saved preferences and
 * the game scene, while FlyScript hands a key script to Fly. FuelBurntHolding measures a level
 * that is already running.
 */
#include "tests/support/flight_level.hpp"

#include <gtest/gtest.h>

#include "content/content.hpp"
#include "content/level_file.hpp"
#include "content/levels.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/storage/preferences.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/ui_driver.hpp"

namespace rb::test {

void UseLevel(Engine& engine, Stage stage, int index, const std::string& levelJson) {
    // The game scene's presence stands for registered content, so repeated calls register once,
    // and the template below comes after the shipped ones.
    if (!engine.HasScene(Constants::Scene_Game)) RegisterContent(engine);
    std::string error;
    const auto layout = ParseLevel(levelJson, "test level", error);
    // A failed assertion leaves only this function; the caller carries on.
    ASSERT_TRUE(layout) << error;
    // The lambda owns a copy of the layout, since it can run after this function has returned.
    engine.resources.AddTemplate(LevelResourcePath(stage, index),
                                 [layout = *layout](GameObject& root) { BuildLayout(layout, root); });
}

void OpenWeightless(TestEngine& engine, Stage stage, const std::string& levelJson) {
    UseLevel(*engine, stage, 0, levelJson);
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, static_cast<int>(stage));
    PlayerPrefs::SetInt(Constants::PlayerPref_level, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, 0);
    engine->LoadScene(Constants::Scene_Game);
    engine.Frames(1);
    Physics2D::SetGravity({});
}

FlightResult FlyScript(Engine& engine, Stage stage, int index, const std::string& script, double maxSeconds) {
    std::string error;
    const auto spans = ParseInputScript(script, "script", error);
    // ASSERT cannot be used in a function that returns a value. A bad script therefore fails the
    // test but still flies, with no keys held.
    EXPECT_TRUE(spans) << error;
    FlightRun run;
    run.stage = stage;
    run.level = index;
    run.script = spans.value_or(std::vector<InputSpan>{});
    run.maxSeconds = maxSeconds;
    return Fly(engine, run);
}

int FuelBurntHolding(UiDriver& player, std::string_view key) {
    // Needs a running level, since the rocket is reached through its global instance.
    const int before = Rocket::Instance->data.fuel;
    player.KeyDown(key);
    player.Frames(5);
    player.KeyUp(key);
    return before - Rocket::Instance->data.fuel;
}

}  // namespace rb::test
