/*
 * Checks two things about sound: from which signs SoundOutputMayExist concludes that something
 * could play, and that the mixer library enters the process through the audio device, not at
 * program start. The first test builds a small folder tree per case and passes its paths in, so
 * the real machine has no say. The second opens a device on SDL's disk driver and drives voices
 * through it; it needs a process in which the mixer is not mapped yet.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/backend/sdl/sdl_audio.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

// A machine made of folders: what it holds decides whether SDL is asked for sound at all.
TEST(SoundOutput, SdlIsAskedOnlyWhereSomethingCouldPlay) {
    struct Case {
        const char* name;
        std::vector<const char*> files;  // under the machine's root
        const char* driver;
        bool server;
        bool expected;
    };
    const std::vector<Case> cases{
        {"nothing at all", {}, "", false, false},
        {"only ALSA's capture device and control", {"dev/snd/pcmC0D0c", "dev/snd/controlC0"}, "", false, false},
        {"an ALSA playback device", {"dev/snd/pcmC0D0p"}, "", false, true},
        {"an OSS device", {"dev/dsp"}, "", false, true},
        {"a PulseAudio socket", {"run/pulse/native"}, "", false, true},
        {"a PipeWire socket", {"run/pipewire-0"}, "", false, true},
        {"a driver named", {}, "disk", false, true},
        {"a sound server named", {}, "", true, true},
    };
    for (const Case& c : cases) {
        const test::TempDir root;
        for (const char* file : c.files) {
            fs::create_directories((root.Path() / file).parent_path());
            // Plain empty files take the place of device nodes and sockets, so a case can turn out
            // true from the path alone.
            test::WriteText(root.Path() / file, "");
        }
        const SoundPlaces places{c.driver, c.server, root.Path() / "dev", root.Path() / "run"};
        EXPECT_EQ(SoundOutputMayExist(places), c.expected) << c.name;
    }
    const SoundPlaces noRuntime{"", false, "/nonexistent", ""};
    EXPECT_FALSE(SoundOutputMayExist(noRuntime));
}

// Whether the sound library is mapped into this process now.
bool MixerLoaded() {
    // Linux lists each mapped file by path here; if the list can't be opened, the text stays empty
    // and the answer is false.
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return text.find("libSDL2_mixer") != std::string::npos;
}

// The executable starts without SDL_mixer, which holds up the start; the device loads it, and
// plays through the functions it found there.
TEST(SoundOutput, TheSoundLibraryLoadsOnlyForTheDeviceAndPlaysThroughIt) {
    ASSERT_FALSE(MixerLoaded()) << "SDL_mixer is linked into the program again";
    const test::TempDir dir;
    const std::string recording = (dir.Path() / "mix.raw").string();
    // SDL's disk driver writes the mix to a file, so no sound card is needed; SDL reads both
    // variables when audio is opened, so they are set before that.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    ASSERT_EQ(SDL_Init(0), 0);
    SdlAudio::LoadLibraryAhead();
    std::string error;
    {
        const auto device = SdlAudio::Open(error);
        ASSERT_NE(device, nullptr) << error;
        EXPECT_TRUE(MixerLoaded());
        const auto effect = AudioClip::FromSamples("beep", std::vector<std::int16_t>(AudioClip::kSampleRate * 2, 1000));
        const int voice = device->Start(*effect, {});
        ASSERT_NE(voice, 0);
        EXPECT_TRUE(device->IsPlaying(voice));
        device->SetVolume(voice, 0.5f);
        device->Stop(voice);
        EXPECT_FALSE(device->IsPlaying(voice));
        const int loop = device->Start(*effect, {1.0f, 1.0f, true, false});
        EXPECT_TRUE(device->IsPlaying(loop));
        // The check below follows without waiting out the 10 ms fade, so a voice fading out on a
        // paused device already has to count as not playing.
        device->FadeOut(loop, 0.01f);
        device->SetPaused(true);
        EXPECT_FALSE(device->IsPlaying(loop));
    }
    SDL_Quit();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace rb
