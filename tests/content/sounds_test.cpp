#include <gtest/gtest.h>

#include "content/content.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/headless_audio.hpp"
#include "platform/ui/button.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

TEST(Sounds, EveryButtonClickClicksUnlessTheSoundIsOff) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    RegisterContent(*engine);
    Button& button = engine->ActiveScene().CreateObject("Button").AddComponent<Button>();
    auto& device = static_cast<HeadlessAudio&>(Audio::Device());
    button.Click();
    EXPECT_EQ(device.VoiceCount(), 1);
    engine.Seconds(0.5);
    EXPECT_EQ(device.VoiceCount(), 0);
    Audio::SetPaused(true);
    button.Click();
    EXPECT_EQ(device.VoiceCount(), 0);
}

TEST(Sounds, EveryRenderedSoundIsRegistered) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    RegisterContent(*engine);
    for (const char* path : {"Sounds/MainEngine", "Sounds/SideThruster", "Sounds/Touchdown", "Sounds/Tick",
                             "Sounds/Win", "Sounds/Explosion", "Sounds/MeteoriteHit", "Sounds/Click"}) {
        const AudioClip* clip = Audio::Clip(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->Length(), 0.05) << path;
    }
}

}  // namespace
}  // namespace rb
