/*
 * Plays touchdowns and meteorite hits of rising speed on the headless audio device and reads back
 * how many voices started and how loud they are. Each kind of contact runs in its own engine. Time
 * is stepped by hand, because whether a contact sounds depends on how long ago the last one did as
 * well as on its speed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "content/content.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/headless_audio.hpp"
#include "presentation/game_sounds.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

struct Contact {
    float speed;
    float volume;  // 0: no sound
};

// A touchdown and a meteorite's hit sound the louder the harder they are, from a floor below which
// they are silent; a burst of contacts within a few frames sounds once.
TEST(GameSounds, ContactsSoundByTheirSpeedAndOncePerBurst) {
    // The middle speed shows that the volume rises in a straight line: 2.65 lies halfway from 0.3
    // to 5, and 0.625 halfway from 0.25 to 1.
    const struct {
        const char* clip;
        std::function<void(float)> sound;
        double gap;  // seconds
        Contact contacts[5];
    } kinds[] = {
        {GameSounds::kTouchdown,
         GameSounds::Touchdown,
         0.08,
         {{0.2f, 0.0f}, {0.3f, 0.25f}, {2.65f, 0.625f}, {5.0f, 1.0f}, {9.0f, 1.0f}}},
        {GameSounds::kMeteoriteHit,
         GameSounds::MeteoriteHit,
         0.12,
         {{0.9f, 0.0f}, {1.0f, 0.3f}, {4.5f, 0.65f}, {8.0f, 1.0f}, {20.0f, 1.0f}}},
    };
    for (const auto& kind : kinds) {
        test::TempDir dir;
        test::TestEngine engine(dir.Path());
        RegisterContent(*engine);
        auto& audio = dynamic_cast<HeadlessAudio&>(Audio::Device());
        for (const Contact& c : kind.contacts) {
            // Waits past the gap, so that silence here can only come from the speed.
            engine.Seconds(kind.gap + 0.05);
            const int before = audio.Starts(kind.clip);
            kind.sound(c.speed);
            const bool heard = c.volume > 0.0f;
            EXPECT_EQ(audio.Starts(kind.clip) - before, heard ? 1 : 0) << kind.clip << " at " << c.speed;
            if (heard) {
                EXPECT_NEAR(audio.Volume(audio.LastVoice()), c.volume, 1e-5f) << kind.clip << " at " << c.speed;
            }
        }
        engine.Seconds(kind.gap + 0.05);
        const int before = audio.Starts(kind.clip);
        kind.sound(5.0f);
        engine.Frames(3);
        kind.sound(5.0f);
        EXPECT_EQ(audio.Starts(kind.clip) - before, 1) << kind.clip << ": a second contact 50 ms later is not heard";
        // By now 50 ms plus the gap lie behind the sound that was heard.
        engine.Seconds(kind.gap);
        kind.sound(5.0f);
        EXPECT_EQ(audio.Starts(kind.clip) - before, 2) << kind.clip;
    }
}

}  // namespace
}  // namespace rb
