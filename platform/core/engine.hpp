#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/main_loop_queue.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/storage/file_writer.hpp"
#include "platform/storage/preferences.hpp"

namespace rb {

// A part of the engine that runs with the frame, made on first use and kept for the engine's life
// (the physics world, the animation player's clock, the renderer's lists).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // One physics step of `dt` seconds, after the components' OnFixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    // After the physics steps, before the components' per-frame calls (the interface's pointer and
    // key events are handled here, so handlers run before this frame's OnUpdate).
    virtual void BeforeUpdates() {}
    // After timed calls and routines; `dt` is the frame's game time, `unscaledDt` its time unscaled (seconds).
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
};

// Each system class gets a number of its own on first use, so that finding an engine's system is
// indexing a list instead of hashing the class's name.
std::size_t NextSystemSlot();
template <class T>
std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
}

// The progress of an asynchronous scene load. The scene is built in the background; it replaces the
// active scene at the start of the first frame in which allowActivation is true.
class SceneLoad {
public:
    bool allowActivation = true;
    const std::string& SceneName() const { return name; }
    // 0.9 once built and waiting for activation, 1 when active.
    float Progress() const { return progress; }
    bool IsDone() const { return done; }

private:
    friend class Engine;
    std::string name;
    float progress = 0.0f;
    bool done = false;
    std::unique_ptr<Scene> staged;
};

struct EngineConfig {
    std::filesystem::path dataDir;
    std::uint32_t seed = 5489u;          // of the gameplay stream
    std::uint32_t cosmeticSeed = 8191u;  // of the cosmetic stream
    // False in a run nobody watches: what only looks (particles, the information panel's lines)
    // is skipped. It draws from the cosmetic stream alone, so no outcome changes.
    bool cosmetics = true;
};

// Runs the scenes: one frame is physics steps (each followed by its contact calls), the work handed
// over from other threads, interface events, per-frame calls, due timed calls and routine
// resumptions, animation, then end-of-frame destruction. Drawing belongs to the backend. One engine
// exists at a time; Engine::Current() reaches it.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // Advances the game by one frame of `seconds` unscaled (the backends' frames are all
    // Backend::kFrameSeconds long).
    void RunFrame(double seconds);

    // --- scenes
    void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    bool HasScene(const std::string& name) const { return sceneBuilders.contains(name); }
    // Loads a scene as the only scene (objects marked to survive loads stay) at the next frame.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    void LoadScene(const std::string& name) { LoadSceneAsync(name); }
    Scene& ActiveScene() { return *active; }
    // Objects marked to survive scene loads live here.
    Scene& PersistentScene() { return *persistent; }
    // Called after a new scene's objects exist and had their creation calls, before first frames.
    int SubscribeSceneLoaded(std::function<void(Scene&)> listener);
    void UnsubscribeSceneLoaded(int id);
    // Keeps the top-level object above `object` alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // The first active object with the tag in the live scenes, or nullptr.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

    // --- copies: a deep copy of `original` (scene data copied, run-time state fresh), placed under
    // `parent` or at the top level of the active scene; its creation calls run at once.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec2 position, float rotation, GameObject* parent = nullptr);

    template <class T>
    T& System() {
        const std::size_t slot = SystemSlot<T>();
        if (slot >= systemSlots.size()) systemSlots.resize(slot + 1, nullptr);
        if (systemSlots[slot] == nullptr) {
            // Its constructor may make other systems first, which then run before it.
            auto made = std::make_unique<T>();
            systemSlots[slot] = made.get();
            systems.push_back(std::move(made));
        }
        return static_cast<T&>(*systemSlots[slot]);
    }
    template <class T>
    T* FindSystem() const {
        const std::size_t slot = SystemSlot<T>();
        return slot < systemSlots.size() ? static_cast<T*>(systemSlots[slot]) : nullptr;
    }

    // Gives `component` its start call again at the next look through the components not started,
    // where a new one's would come: for an object taken out of a pool to go round once more.
    void StartAgain(Component& component);

    // Delivers a contact call to every live component of `target`.
    static void SendContact(GameObject& target, const Contact& contact, bool begin);

    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    std::uint64_t RunId() const { return runId; }
    const std::filesystem::path& DataDir() const { return config.dataDir; }
    bool Cosmetics() const { return config.cosmetics; }
    // The seed every flight's gameplay stream starts from (a replay brings its own).
    std::uint32_t GameplaySeed() const { return config.seed; }

    TimeState time;
    InputState input;
    // Two streams: what decides a flight (meteorites, camera shake, which moves the view the rocket
    // must stay in) draws from `random`; effects no outcome depends on (particles) from
    // `cosmeticRandom`, so drawing more or fewer of them changes no flight.
    RandomSource random;
    LooksRandomSource cosmeticRandom;
    // Writes the game's files off the frame: the preferences, the save files, the services' state.
    FileWriter files;
    Preferences prefs;
    ResourceStore resources;
    // Work from other threads for the main loop; drained every frame after the physics steps.
    MainLoopQueue mainLoop;

private:
    friend class GameObject;
    friend class Component;
    friend void BeginWait(RoutineWait&, RoutineWait::Kind, double, std::function<bool()>);
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);
    friend void Destroy(GameObject&, float);

    struct TimedCall {
        Component* owner = nullptr;
        std::string name;
        double due = 0.0;
        double rate = -1.0;  // < 0: once
        std::uint64_t frame = 0;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due = 0.0;  // game time
    };
    struct RunningRoutine {
        Component* owner = nullptr;
        Routine::Handle handle;
    };

    struct Pose {
        Vec2 position;
        float rotation = 0.0f;
    };
    static std::unique_ptr<GameObject> CloneTree(const GameObject& original, CopyMap& map,
                                                 std::vector<Component*>& copied);
    GameObject& Place(const GameObject& original, GameObject* parent, const std::optional<Pose>& pose);
    static void MarkDestroyed(GameObject& object);
    void DestroyAllOf(Scene& scene);
    void ProcessSceneLoads();
    void Activate(SceneLoad& load);
    void UnloadActive();
    void RunPendingStarts();
    void RunFixedSteps();
    void RunUpdates();
    void RunTimedCalls();
    void RunRoutines();
    void ProcessDestruction();
    // Drops forgotten components and cancelled calls; must run before forgotten components are freed.
    void CompactLists();
    void DestroyNow(std::vector<GameObject*> objects);

    // Registers the components of a subtree that just entered a live scene and creates the active ones.
    void Enter(GameObject& subtree);
    void Register(Component& component);
    // Gives creation calls to the not-yet-created components of active objects in the subtree.
    void Awaken(GameObject& subtree);
    void CreateComponent(Component& component);
    void ActivityChanged(const std::vector<GameObject*>& flipped);
    void Forget(Component& component);
    void CancelInvoke(const Component& owner, const std::string* name);
    void StopRoutines(const Component& owner);
    void AddTimedCall(TimedCall call);
    void StartRoutine(Component& owner, Routine routine);
    void Resume(RunningRoutine routine);

    EngineConfig config;
    std::uint64_t runId = 0;
    bool quitRequested = false;
    double physicsAccumulator = 0.0;

    std::unordered_map<std::string, std::function<void(Scene&)>> sceneBuilders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoadedListeners;
    int nextListenerId = 1;

    // Registered components in creation order: those of a class with OnUpdate, with OnFixedUpdate,
    // and those not started yet. A frame calls no one else.
    std::vector<Component*> updating;
    std::vector<Component*> fixedUpdating;
    std::vector<Component*> unstarted;
    // A component may have become live since the last look through `unstarted`: one was
    // registered, created or had its object's activity flip. Those of inactive objects wait there.
    bool startsDue = false;
    bool componentsDirty = false;
    std::vector<GameObject*> pendingObjects;
    std::vector<Component*> pendingComponents;
    std::vector<TimedCall> timedCalls;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<RunningRoutine> routines;

    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<EngineSystem*> systemSlots;  // by SystemSlot of the class; nullptr: not made yet
};

// Quits the running game at the end of the frame.
class Application {
public:
    static void Quit() { Engine::Current().RequestQuit(); }
};

// Shorthands for the running engine.
class Scenes {
public:
    static std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name) {
        return Engine::Current().LoadSceneAsync(name);
    }
    static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
    static Scene& Active() { return Engine::Current().ActiveScene(); }
    static GameObject* FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }
};

// Draws of gameplay: whatever can change the outcome of a flight.
class Random {
public:
    static float Range(float a, float b) { return Engine::Current().random.Range(a, b); }
    static int Range(int a, int b) { return Engine::Current().random.Range(a, b); }
};

// Draws of looks only: nothing that touches the physics or the outcome may use them.
class CosmeticRandom {
public:
    static float Range(float a, float b) { return Engine::Current().cosmeticRandom.Range(a, b); }
    static int Range(int a, int b) { return Engine::Current().cosmeticRandom.Range(a, b); }
};

class Resources {
public:
    static const GameObject* Template(const std::string& path) { return Engine::Current().resources.Template(path); }
    static const Picture* LoadPicture(const std::string& path) { return Engine::Current().resources.LoadPicture(path); }
};

inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, Vec2 position, float rotation,
                               GameObject* parent = nullptr) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}

}  // namespace rb
