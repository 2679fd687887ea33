#include <gtest/gtest.h>

#include <filesystem>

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
            test::WriteText(root.Path() / file, "");
        }
        const SoundPlaces places{c.driver, c.server, root.Path() / "dev", root.Path() / "run"};
        EXPECT_EQ(SoundOutputMayExist(places), c.expected) << c.name;
    }
    const SoundPlaces noRuntime{"", false, "/nonexistent", ""};
    EXPECT_FALSE(SoundOutputMayExist(noRuntime));
}

}  // namespace
}  // namespace rb
