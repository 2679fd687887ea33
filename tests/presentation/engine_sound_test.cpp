#include <gtest/gtest.h>

#include "app/flight_run.hpp"
#include "content/content.hpp"
#include "flight/rocket.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/headless_audio.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Flies the first moon level holding Up while `up` says so, counting the voices that sound.
class EngineSoundTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};

    void SetUp() override {
        RegisterContent(*engine);
        OpenLevel(*engine, Stage::moon, 0);
        engine.Frames(2);
    }
    // Voices sounding after `frames` frames with the main engine's key held or not.
    int Fly(int frames, bool up) {
        HeadlessBackend keys([up](std::uint64_t, InputState& input) { input.SetKey("Up", up); });
        RunLoop(*engine, keys, static_cast<std::uint64_t>(frames));
        return static_cast<HeadlessAudio&>(Audio::Device()).VoiceCount();
    }
};

TEST_F(EngineSoundTest, AHeldEngineLoopsOnceAndFadesWhenLetGo) {
    const int music = Fly(1, false);
    ASSERT_EQ(music, 1);
    EXPECT_EQ(Fly(5, true), music + 1);
    // Held for two seconds: still the one loop, nothing piles up.
    EXPECT_EQ(Fly(120, true), music + 1);
    EXPECT_EQ(Fly(3, false), music + 1) << "cut off instead of fading";
    EXPECT_EQ(Fly(30, false), music);
}

TEST_F(EngineSoundTest, NothingBurnsOnceTheRocketIsGone) {
    Fly(30, true);
    Rocket::Instance->LandingFailed();
    // The music and the explosion; the engine's loop ended with the rocket, though the key is held.
    EXPECT_EQ(Fly(1, true), 2);
    EXPECT_EQ(Fly(300, true), 1);
}

TEST_F(EngineSoundTest, WithTheSoundOffTheEnginesAreSilent) {
    Audio::SetPaused(true);
    EXPECT_EQ(Fly(30, true), 1);  // the music only, held still
    Audio::SetPaused(false);
    EXPECT_EQ(Fly(2, true), 2);
}

}  // namespace
}  // namespace rb
