#pragma once

namespace rb {

class Engine;
class Scene;

// Registers the music and the sound effects that the synthesiser rendered into the build's sound
// folder, and makes every button and switch click.
void RegisterSounds(Engine& engine);

// The music: an object with the audio source and the sound controller. The first one of a run
// survives scene loads; a later one (the menu or a level loaded again) stands down.
void AddMusic(Scene& scene);

}  // namespace rb
