#include <gtest/gtest.h>

#include <set>
#include <string>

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

// A sound card that notes which clips it was asked to get ready.
class PreparingAudio : public HeadlessAudio {
public:
    explicit PreparingAudio(std::set<std::string>& prepared) : prepared(prepared) {}
    void Prepare(const AudioClip& clip) override { prepared.insert(clip.Path()); }

private:
    std::set<std::string>& prepared;
};

// The first landing, crash or click sounds at once: a sound card gets every effect ready when
// asked (the window asks after its first picture, which does not wait for them), and leaves the
// music to be streamed from its files.
TEST(Sounds, ASoundCardGetsEveryEffectReadyWhenAsked) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    RegisterContent(*engine);
    std::set<std::string> prepared;
    AudioSystem& audio = engine->System<AudioSystem>();
    audio.UseDevice(std::make_unique<PreparingAudio>(prepared));
    EXPECT_TRUE(prepared.empty());
    audio.GetEffectsReady();
    EXPECT_EQ(prepared,
              (std::set<std::string>{"Sounds/MainEngine", "Sounds/SideThruster", "Sounds/Touchdown", "Sounds/Tick",
                                     "Sounds/Win", "Sounds/Explosion", "Sounds/MeteoriteHit", "Sounds/Click"}));
}

}  // namespace
}  // namespace rb
