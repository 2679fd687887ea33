#pragma once

namespace rb {

class GameObject;
class Scene;

// Adds the progress store's object to a scene. Every scene that reads or changes progress carries
// one: its creation makes it FileManager::Inst and reloads the save files, before any object of
// the scene has its first frame.
GameObject& AddProgressStore(Scene& scene);

}  // namespace rb
