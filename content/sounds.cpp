/*
 * Registers the sound files under the names the game plays them by, and builds the object that
 * plays the music. RegisterSounds comes first: AddMusic finds its tracks by the names registered
 * there.
 */
#include "content/sounds.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene.hpp"
#include "platform/storage/data_dir.hpp"
#include "platform/ui/interface_events.hpp"
#include "presentation/game_sounds.hpp"
#include "presentation/sound_controller.hpp"

namespace rb {

namespace {

// These names serve both for registering and for looking up, so a new track needs an entry here
// and a file in RegisterSounds.
constexpr const char* kMusic[] = {"Music/Drift", "Music/Orbit", "Music/Nebula"};
constexpr float kMusicVolume = 0.6f;

}  // namespace

void RegisterSounds(Engine& engine) {
    const std::filesystem::path dir = AssetDir() / "sound";
    AudioSystem& audio = engine.System<AudioSystem>();
    const std::pair<const char*, const char*> music[] = {
        {kMusic[0], "drift.wav"},
        {kMusic[1], "orbit.wav"},
        {kMusic[2], "nebula.wav"},
    };
    const std::pair<const char*, const char*> effects[] = {
        {GameSounds::kMainEngine, "main_engine.wav"},
        {GameSounds::kSideThruster, "side_thruster.wav"},
        {GameSounds::kTouchdown, "touchdown.wav"},
        {GameSounds::kTick, "tick.wav"},
        {GameSounds::kWin, "win.wav"},
        {GameSounds::kExplosion, "explosion.wav"},
        {GameSounds::kMeteoriteHit, "meteorite_hit.wav"},
        {GameSounds::kClick, "click.wav"},
    };
    // Music is only registered; the effects below are also collected by name for PrepareEffects.
    for (const auto& [path, file] : music) audio.AddClip(path, dir / file);
    std::vector<std::string> effectPaths;
    for (const auto& [path, file] : effects) {
        audio.AddClip(path, dir / file);
        effectPaths.emplace_back(path);
    }
    audio.PrepareEffects(std::move(effectPaths));
    // Uses the name registered above, so the two must stay the same.
    engine.System<InterfaceEvents>().clickSound = GameSounds::kClick;
}

void AddMusic(Scene& scene) {
    GameObject& music = scene.CreateObject("Music");
    AudioSource& source = music.AddComponent<AudioSource>();
    source.data.volume = kMusicVolume;
    // Off, so that the controller notices the end of a track and picks the next.
    source.data.loop = false;
    SoundController& controller = music.AddComponent<SoundController>();
    for (const char* track : kMusic) {
        // A track without a clip is left out, so the controller's list holds no null pointers.
        if (const AudioClip* clip = Audio::Clip(track)) controller.data.music.push_back(clip);
    }
}

}  // namespace rb
