/*
 * Checks what a game start does to the saved preferences, the start-up object and the play-time
 * counter. Each test makes an engine over its own temporary folder, goes to the main menu through
 * StartGame, and then compares the live values or the prefs.json on disk with what a player should
 * find. Tests about earlier saves write them to that folder before the engine they check is made.
 * The last tests reload the menu or let frames pass and look at what has gathered in the active
 * and persistent scenes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "startup/init_game.hpp"
#include "startup/playtime_controller.hpp"
#include "tests/support/saved_progress.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Every whole-number key a first start must leave on disk. "Playtime" is a float, so the tests
// check it separately.
const std::map<std::string, int> kFirstRunInts{
    {"Init", 0},     {"Sound", 1}, {"Consent", 0},    {"GotConsent", 0},       {"Stage", 0}, {"Level", 0},
    {"Tutorial", 1}, {"ACnt", 0},  {"CameraZoom", 0}, {"RateGameQuestion", 1}, {"Ghost", 1}};

// Content is registered first because the menu is loaded by its scene name. The single frame lets
// the start-up components act before a test looks at the results.
void StartGame(test::TestEngine& engine) {
    RegisterContent(*engine);
    engine->LoadScene(Constants::Scene_MainMenu);
    engine.Frames(1);
}

// Looks in both scenes, since a freshly loaded copy and the one that outlives scene changes need
// not be in the same one.
int StartupObjects(Engine& engine) {
    int count = 0;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& object : scene->Objects()) count += object->GetComponent<InitGame>() != nullptr ? 1 : 0;
    }
    return count;
}

TEST(Startup, FirstStartWritesEveryKeyAndLaterStartsKeepThem) {
    test::TempDir dir;
    {
        test::TestEngine engine(dir.Path());
        StartGame(engine);
        const Preferences saved = test::SavedPrefs(dir.Path());
        // No expected value is -1, so a key missing from the file fails here instead of passing as
        // 0.
        for (const auto& [key, value] : kFirstRunInts) EXPECT_EQ(saved.GetInt(key, -1), value) << key;
        EXPECT_EQ(saved.GetFloat("Playtime", -1.0f), 0.0f);
        EXPECT_EQ(Time::TargetFrameRate(), 60);
        EXPECT_EQ(Time::VSyncCount(), 0);
        // Both values differ from the first-run ones (1 and 0), so a second start that wrote the
        // defaults again would show. The enclosing block ends the first engine before the next one
        // opens the same folder.
        PlayerPrefs::SetInt("Tutorial", 0);
        PlayerPrefs::SetInt("CameraZoom", 1);
        PlayerPrefs::Save();
    }
    test::TestEngine again(dir.Path());
    StartGame(again);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CameraZoom"), 1);
}

TEST(Startup, InitMarkerBackAtOneResetsEveryKey) {
    test::TempDir dir;
    {
        Preferences prefs = test::SavedPrefs(dir.Path());
        // The values set here are all away from their first-run ones, so each check below can only
        // pass through a reset: "Tutorial" goes from 0 to 1, "GotConsent" from 1 to 0 and
        // "Playtime" from 500 to 0.
        prefs.SetInt("Init", 1);
        prefs.SetInt("Tutorial", 0);
        prefs.SetInt("GotConsent", 1);
        prefs.SetFloat("Playtime", 500.0f);
        prefs.Save();
    }
    test::TestEngine engine(dir.Path());
    StartGame(engine);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("GotConsent"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("Playtime"), 0.0f);
    // The counter in memory has to follow the stored value, or its next step would build on the
    // old time.
    EXPECT_EQ(PlaytimeController::Playtime.Get(), 0.0f);
}

// A lost "Init" (damaged, or missing from a file that holds other keys) must cost only itself: the
// keys that could be read keep the player's values, the missing ones get their first-run values.
TEST(Startup, ADamagedOrMissingInitKeepsEveryKeyThatCouldBeRead) {
    // Three cases: "Init" holding text, "Init" absent, and "Init" among the floats. Each fragment
    // brings its own trailing comma, so the file stays well-formed JSON when a fragment is empty.
    const std::pair<const char*, const char*> inits[] = {
        {"\"Init\": \"zero\", ", ""}, {"", ""}, {"", "\"Init\": 1.0, "}};  // the last one as a fraction
    for (const auto& [inInts, inFloats] : inits) {
        const std::string init = std::string(inInts) + inFloats;
        test::TempDir dir;
        test::WriteText(dir.Path() / "prefs.json",
                        std::string("{\"ints\": {") + inInts +
                            "\"Sound\": 0, \"Consent\": 1, \"GotConsent\": 1, \"CameraZoom\": 2, \"Tutorial\": 0}, "
                            "\"floats\": {" +
                            inFloats + "\"Playtime\": 500.0}}");
        test::TestEngine engine(dir.Path());
        StartGame(engine);
        // "Sound", "Consent", "GotConsent", "CameraZoom" and "Tutorial" keep what the file held.
        // The other six could not be read as whole numbers or were absent, so they have their
        // first-run values.
        const std::map<std::string, int> expected{
            {"Init", 0},     {"Sound", 0}, {"Consent", 1},    {"GotConsent", 1},       {"Stage", 0}, {"Level", 0},
            {"Tutorial", 0}, {"ACnt", 0},  {"CameraZoom", 2}, {"RateGameQuestion", 1}, {"Ghost", 1}};
        const Preferences saved = test::SavedPrefs(dir.Path());
        for (const auto& [key, value] : expected) EXPECT_EQ(saved.GetInt(key, -1), value) << init << key;
        EXPECT_EQ(saved.GetFloat("Playtime"), 500.0f) << init;
        EXPECT_EQ(PlaytimeController::Playtime.Get(), 500.0f) << init;
    }
}

TEST(Startup, LoadingTheMenuAgainLeavesOneStartupObject) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    StartGame(engine);
    ASSERT_EQ(StartupObjects(*engine), 1);
    // The handle is kept across the reloads to tell whether this very object lives on, which the
    // count alone cannot show: a replacement would also count as one.
    Ref<GameObject> first(engine->PersistentScene().Objects().front().get());
    // If each reload left its copy behind, the count would be 3 afterwards.
    for (int i = 0; i < 2; ++i) {
        engine->LoadScene(Constants::Scene_MainMenu);
        engine.Frames(2);
    }
    EXPECT_EQ(StartupObjects(*engine), 1);
    EXPECT_TRUE(first) << "the first one survives";
    EXPECT_EQ(engine->ActiveScene().Name(), Constants::Scene_MainMenu);
}

// The menu's start-up object carries the play-time counter too: a copy that removed only its
// start-up component would leave a second counter adding its own 10 s steps.
TEST(Startup, LoadingTheMenuAgainAddsNoSecondPlaytimeCounter) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    StartGame(engine);
    for (int i = 0; i < 2; ++i) {
        engine->LoadScene(Constants::Scene_MainMenu);
        engine.Frames(1);
    }
    // Taken after the reloads, so the check covers only the growth in the next 25 s: two whole
    // steps make 20, while a second counter would bring it to 40.
    const float before = PlaytimeController::Playtime.Get();
    engine.Seconds(25.0);
    EXPECT_EQ(PlaytimeController::Playtime.Get(), before + 20.0f);
    int counters = 0;
    for (Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()}) {
        counters += static_cast<int>(scene->Root().GetComponentsInChildren<PlaytimeController>().size());
    }
    EXPECT_EQ(counters, 1);
}

TEST(Startup, PlaytimeGrowsInTenSecondStepsOfUnpausedTime) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    StartGame(engine);
    // 25 s hold two full steps. The remaining 5 s show neither in the counter nor on disk.
    engine.Seconds(25.0);
    EXPECT_EQ(PlaytimeController::Playtime.Get(), 20.0f);
    EXPECT_EQ(test::SavedPrefs(dir.Path()).GetFloat("Playtime"), 20.0f);
    Time::SetTimeScale(0.0f);
    // Seconds counts frames, not scaled time, so 1800 frames still run at time scale 0. Counted in
    // real time they would add three more steps.
    engine.Seconds(30.0);
    EXPECT_EQ(PlaytimeController::Playtime.Get(), 20.0f) << "a pause stops the count";
}

}  // namespace
}  // namespace rb
