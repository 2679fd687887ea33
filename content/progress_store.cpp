/*
 * Creates the object that carries a scene's FileManager and returns it to the caller.
 */
#include "content/progress_store.hpp"

#include "platform/core/scene.hpp"
#include "progress/file_manager.hpp"

namespace rb {

GameObject& AddProgressStore(Scene& scene) {
    GameObject& store = scene.CreateObject("FileManager");
    store.AddComponent<FileManager>();
    return store;
}

}  // namespace rb
