/*
 * Drives the music controller, mostly with silent tracks of 0.1 s, and checks which track follows
 * which, the slowing of the pitch, the pause and the survival of the music across scene loads. The
 * fixture's tests build a music object with AddMusic, step the engine and read the audio source.
 * The controller in charge is held in a static reference, so tests that make several in turn reset
 * it before each one and destroy the old object afterwards. The last two tests use the registered
 * content and its real tracks instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "presentation/sound_controller.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// Silent tracks of a few frames' length, so that many follow one another within a short test.
const AudioClip* Track(Engine& engine, const std::string& path, double seconds) {
    auto& audio = engine.System<AudioSystem>();
    // A vector made with only a size is filled with zeros, which is silence. It holds two values
    // for each step of the sample rate, so 0.1 s takes a fifth of kSampleRate values.
    audio.AddClip(AudioClip::FromSamples(
        path, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * AudioClip::kSampleRate) * 2)));
    return audio.Clip(path);
}

// A music object as the scenes carry it, with `count` tracks of 0.1 s.
SoundController& AddMusic(Engine& engine, int count) {
    GameObject& music = engine.ActiveScene().CreateObject("Music");
    music.AddComponent<AudioSource>();
    SoundController& controller = music.AddComponent<SoundController>();
    for (int i = 0; i < count; ++i) controller.data.music.push_back(Track(engine, "Music/" + std::to_string(i), 0.1));
    return controller;
}

class SoundControllerTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};

    // The track index of every track started over `seconds`.
    std::vector<int> TracksPlayedOver(SoundController& controller, double seconds) {
        std::vector<int> played;
        // Skipped frames leave last and lastTime as they were, so a restart of the same clip still
        // shows as a time that went backwards.
        const AudioClip* last = nullptr;
        double lastTime = 1e9;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            engine.Frames(1);
            AudioSource* source = controller.Source();
            // A track that ended in this frame is followed in the next.
            if (source == nullptr || !source->IsPlaying()) continue;
            // A new track, or the same clip started again from the beginning.
            if (source->Clip() != last || source->Time() < lastTime) played.push_back(controller.CurrentAudioIndex());
            last = source->Clip();
            lastTime = source->Time();
        }
        return played;
    }
};

TEST_F(SoundControllerTest, NextTrackNeverRepeatsTheLastOne) {
    for (const int tracks : {2, 3}) {
        // Empties the static reference, so that the new controller can take it.
        SoundController::Instance.Reset();
        SoundController& controller = AddMusic(*engine, tracks);
        const std::vector<int> played = TracksPlayedOver(controller, 4.0);
        // A 0.1 s track lasts 6 frames and may leave one frame empty before the next, so 240
        // frames hold about 34 tracks; asking for 20 leaves room.
        ASSERT_GE(played.size(), 20u) << tracks << " tracks";
        for (std::size_t i = 1; i < played.size(); ++i)
            EXPECT_NE(played[i], played[i - 1]) << "track " << i << " of " << tracks;
        Destroy(controller.Object());
        engine.Frames(1);
    }
}

TEST_F(SoundControllerTest, TheOnlyTrackPlaysAgainAndAgain) {
    SoundController& controller = AddMusic(*engine, 1);
    // With a single clip, each start after the first is noticed only by the time going back.
    const std::vector<int> played = TracksPlayedOver(controller, 2.0);
    EXPECT_GE(played.size(), 15u);
    for (const int index : played) EXPECT_EQ(index, 0);
}

TEST_F(SoundControllerTest, MusicWithoutTracksSaysSoOnce) {
    LogCapture log;
    AddMusic(*engine, 0);
    engine.Frames(30);
    EXPECT_EQ(log.Count("the sound controller has no music to play"), 1);
}

TEST_F(SoundControllerTest, SlowDownStepsToTheFloorAndStaysThere) {
    SoundController& controller = AddMusic(*engine, 2);
    engine.Frames(1);
    controller.SlowDown();
    // The steps are repeated here in float because rounding decides how many there are: an eighth
    // value just above the floor would call for a ninth step.
    std::vector<float> expected;
    for (float pitch = 1.0f; pitch > Constants::minPitch;) expected.push_back(pitch -= SoundController::kPitchStep);
    ASSERT_EQ(expected.size(), 8u);  // 0.95 ... just below 0.6
    std::vector<float> seen;
    for (int frame = 0; frame < 120; ++frame) {
        engine.Frames(1);
        const float pitch = controller.Source()->Pitch();
        // Only changes are kept. Since expected begins at 0.95, the first step must have come by
        // the first frame after SlowDown; a 1.0 seen here would make the lists differ.
        if (seen.empty() || seen.back() != pitch) seen.push_back(pitch);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(controller.IsInvoking("Slower"));
}

TEST_F(SoundControllerTest, ResetPitchEndsTheSagAtAnyMoment) {
    // Frames after SlowDown: before its first step, mid-way, at the floor, long after.
    for (const int frames : {0, 1, 13, 45, 90}) {
        SoundController::Instance.Reset();
        SoundController& controller = AddMusic(*engine, 2);
        engine.Frames(1);
        controller.SlowDown();
        engine.Frames(frames);
        controller.ResetPitch();
        EXPECT_EQ(controller.Source()->Pitch(), 1.0f) << frames;
        // These 60 frames outlast the whole sag, which is at its floor by frame 45, so a step left
        // pending would show.
        engine.Frames(60);
        EXPECT_EQ(controller.Source()->Pitch(), 1.0f) << "a step followed after " << frames << " frames";
        Destroy(controller.Object());
        engine.Frames(1);
    }
}

TEST_F(SoundControllerTest, ResetPitchWithoutASagOnlySetsThePitch) {
    SoundController& controller = AddMusic(*engine, 2);
    engine.Frames(1);
    controller.Source()->SetPitch(0.8f);
    controller.ResetPitch();
    EXPECT_EQ(controller.Source()->Pitch(), 1.0f);
    EXPECT_TRUE(controller.Source()->IsPlaying());
}

TEST_F(SoundControllerTest, SoundOffAtStartPausesYetATrackIsChosenAndPlaying) {
    // Set before the controller exists, since the pause is expected as early as its first frame.
    PlayerPrefs::SetInt(Constants::PlayerPref_sound, 0);
    SoundController& controller = AddMusic(*engine, 3);
    engine.Frames(1);
    EXPECT_TRUE(Audio::Paused());
    ASSERT_NE(controller.Source()->Clip(), nullptr);
    EXPECT_TRUE(controller.Source()->IsPlaying());
    // Held still: the 0.1 s track never ends, so no other one is chosen.
    const AudioClip* chosen = controller.Source()->Clip();
    engine.Frames(60);
    EXPECT_EQ(controller.Source()->Clip(), chosen);
    EXPECT_EQ(controller.Source()->Time(), 0.0);
    // Effects stay silent, even once the sound is back on.
    EXPECT_EQ(Audio::PlayEffect(chosen, 1.0f), 0);
    // This lifts the pause but leaves the stored preference at 0. The three frames that follow,
    // 0.05 s, stay within the 0.1 s track, so its time can be read before it ends.
    controller.ChangeMusicState();
    EXPECT_FALSE(Audio::Paused());
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::PlayerPref_sound), 0);
    engine.Frames(3);
    EXPECT_GT(controller.Source()->Time(), 0.0);
}

TEST_F(SoundControllerTest, ASecondControllerStandsDown) {
    SoundController& first = AddMusic(*engine, 2);
    const Ref<SoundController> second = &AddMusic(*engine, 2);
    engine.Frames(1);
    EXPECT_EQ(SoundController::Instance.Get(), &first);
    EXPECT_FALSE(second);
}

TEST(SoundControllerInScenes, TheMusicGoesOnThroughSceneLoads) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    RegisterContent(*engine);
    engine->LoadScene(Constants::Scene_MainMenu);
    engine.Frames(30);
    SoundController* controller = SoundController::Instance.Get();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->data.music.size(), 3u) << "the rendered tracks are missing";
    const AudioClip* track = controller->Source()->Clip();
    for (const char* scene : {Constants::Scene_Game, Constants::Scene_MainMenu}) {
        // The tracks last a minute at least, so the time cannot wrap round within this second and
        // a half; a smaller value would mean a restart.
        const double before = controller->Source()->Time();
        engine->LoadScene(scene);
        engine.Frames(30);
        ASSERT_EQ(SoundController::Instance.Get(), controller) << scene;
        EXPECT_EQ(controller->Source()->Clip(), track) << scene;
        EXPECT_GT(controller->Source()->Time(), before) << "the track restarted in " << scene;
    }
}

TEST(SoundControllerInScenes, EveryTrackIsAMinuteLongAtLeast) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    RegisterContent(*engine);
    for (const char* track : {"Music/Drift", "Music/Orbit", "Music/Nebula"}) {
        const AudioClip* clip = Audio::Clip(track);
        ASSERT_NE(clip, nullptr) << track;
        EXPECT_GE(clip->Length(), 60.0) << track;
    }
}

}  // namespace
}  // namespace rb
