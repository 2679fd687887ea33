/*
 * Drives a run frame by frame: RunFrame activates a waiting scene, advances the clocks, calls
 * components, systems, timed calls and routines in a fixed order, and frees destroyed objects
 * last. Loaded scenes and copies both come into play through Enter, which registers components and
 * gives them their creation calls; Forget takes them out again. The lists between those two hold
 * plain pointers. Component code may add to a list while it is being walked, so the loops go by
 * index up to a count taken beforehand, and removal is a flag first and an erase later.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/core/log.hpp"
#include "platform/core/per_run.hpp"

namespace rb {

namespace {

Engine* current = nullptr;
// Incremented before use, so the first engine is run 1 and 0 stays free to mean that no engine
// exists.
std::uint64_t runs = 0;

// Clock comparisons allow for the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-7;
// A frame never runs more physics steps than this; a longer stall is dropped, not caught up.
constexpr int kMaxStepsPerFrame = 8;

// Visits a node before its children. The size is read again at each step and children are reached
// by index, because a visit can run component code that adds children and moves the vector's
// storage.
template <class F>
void ForEachInTree(GameObject& node, const F& visit) {
    visit(node);
    for (std::size_t i = 0; i < node.Children().size(); ++i) ForEachInTree(*node.Children()[i], visit);
}

}  // namespace

// The counter is atomic, so two system classes first used on different threads still get different
// slots.
std::size_t NextSystemSlot() {
    static std::atomic<std::size_t> count{0};
    return count++;
}

std::uint64_t CurrentRunId() { return current != nullptr ? current->RunId() : 0; }

// Members are initialised in the order the class declares them, not the order written here. The
// random streams and prefs read engineConfig before config takes it by move, and files exists
// before prefs is given its address. Moving those fields in the class would break this.
Engine::Engine(EngineConfig engineConfig)
    : random(engineConfig.seed),
      cosmeticRandom(engineConfig.cosmeticSeed),
      prefs(engineConfig.dataDir / kPreferencesFileName, &files),
      config(std::move(engineConfig)),
      active(std::make_unique<Scene>("")),
      persistent(std::make_unique<Scene>("Persistent")) {
    assert(current == nullptr && "one engine at a time");
    current = this;
    runId = ++runs;
    active->live = true;
    persistent->live = true;
}

Engine::~Engine() {
    // Queued destructions hold pointers into the scenes, so they are settled before the scenes are
    // emptied. OnDestroy calls may still reach the systems and Engine::Current(), which is why
    // systems are cleared after both scenes and current is reset last.
    ProcessDestruction();
    DestroyAllOf(*active);
    DestroyAllOf(*persistent);
    for (auto& routine : routines) routine.handle.destroy();
    routines.clear();
    systems.clear();
    // What the run saved is on disk, and its failures reported, before the engine is gone.
    files.Wait();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current != nullptr && "no engine is running");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::RunFrame(double seconds) {
    // Counted before anything else runs: timed calls and routine waits stamped with the previous
    // frame's number become eligible now, while those made from here on wait for the next frame.
    ++time.frameCount;
    ProcessSceneLoads();
    // A hold stops game time whatever the time scale is, while unscaled time goes on. Without a
    // hold, a frame of 0.02 seconds at a scale of 0.5 adds 0.01 to game and scene time and 0.02 to
    // unscaled time.
    const double scale = time.holds > 0 ? 0.0 : time.timeScale;
    time.unscaledDeltaTime = static_cast<float>(seconds);
    time.deltaTime = static_cast<float>(seconds * scale);
    time.unscaledTime += seconds;
    time.gameTime += seconds * scale;
    time.sceneTime += seconds * scale;

    // Comes before the physics steps because RunFixedSteps skips components that have not started;
    // one created by a scene activated above would otherwise miss this frame's steps.
    RunPendingStarts();
    RunFixedSteps();
    mainLoop.Drain();
    files.Report();
    // Systems made by a handler join the next frame.
    const std::size_t before = systems.size();
    for (std::size_t i = 0; i < before; ++i) systems[i]->BeforeUpdates();
    RunUpdates();
    RunTimedCalls();
    RunRoutines();
    const std::size_t animated = systems.size();
    for (std::size_t i = 0; i < animated; ++i) systems[i]->Animate(time.deltaTime, time.unscaledDeltaTime);
    ProcessDestruction();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    sceneBuilders[name] = std::move(build);
}

// Only queues the load. The queue and the caller share the SceneLoad, so the caller can clear
// allowActivation before the next frame looks at it.
std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    pendingLoads.push_back(load);
    return load;
}

void Engine::ProcessSceneLoads() {
    // A load asked for during this one's creation calls waits for the next frame, so that every
    // activated scene reaches its first frame.
    for (std::size_t queued = pendingLoads.size(); queued > 0 && !pendingLoads.empty(); --queued) {
        SceneLoad& load = *pendingLoads.front();
        // Built once: a load held back by allowActivation keeps its staged scene from frame to
        // frame.
        if (!load.staged) {
            const auto builder = sceneBuilders.find(load.name);
            if (builder == sceneBuilders.end()) {
                Log::Error("cannot load the scene \"" + load.name + "\": no such scene");
                // An unknown name also ends as done, with progress still at 0, so code that waits
                // on IsDone does not wait forever.
                load.done = true;
                pendingLoads.erase(pendingLoads.begin());
                continue;
            }
            load.staged = std::make_unique<Scene>(load.name);
            builder->second(*load.staged);
            load.progress = 0.9f;
        }
        // A load that is held back also holds back the loads queued behind it, which keeps scenes
        // activating in the order they were asked for.
        if (!load.allowActivation) return;
        // Shares ownership past the erase: LoadScene drops its handle at once, so the queue may
        // hold the last reference to this load.
        const auto keep = pendingLoads.front();
        pendingLoads.erase(pendingLoads.begin());
        Activate(*keep);
    }
}

void Engine::Activate(SceneLoad& load) {
    UnloadActive();
    active = std::move(load.staged);
    active->live = true;
    time.sceneTime = 0.0;
    Enter(active->Root());
    load.progress = 1.0f;
    load.done = true;
    // Works on a copy, since a listener may subscribe or unsubscribe during the loop. One removed
    // by an earlier listener still gets this call; one added waits for the next scene.
    const auto listeners = sceneLoadedListeners;
    for (const auto& [id, listener] : listeners) listener(*active);
}

void Engine::UnloadActive() {
    // Destructions asked for earlier in this frame may point into the scene about to be freed.
    ProcessDestruction();
    DestroyAllOf(*active);
}

int Engine::SubscribeSceneLoaded(std::function<void(Scene&)> listener) {
    sceneLoadedListeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}

void Engine::UnsubscribeSceneLoaded(int id) {
    std::erase_if(sceneLoadedListeners, [id](const auto& entry) { return entry.first == id; });
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.Root();
    // An object already in the persistent scene, or in one still being built, is left where it is.
    if (root.GetScene() != active.get()) return;
    auto& siblings = active->Root().children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &root; });
    // Only ownership moves; the object keeps its address and its components stay registered, so
    // pointers to them hold and no creation or destruction call is made.
    auto moved = std::move(*it);
    siblings.erase(it);
    moved->parent = persistent->root.get();
    persistent->root->children.push_back(std::move(moved));
}

// The active scene is searched first, so its object wins when both scenes have one with the tag.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    if (GameObject* found = active->FindWithTag(tag)) return found;
    return persistent->FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    auto found = active->FindAllWithTag(tag);
    const auto more = persistent->FindAllWithTag(tag);
    found.insert(found.end(), more.begin(), more.end());
    return found;
}

// ---------------------------------------------------------------- copies

std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original, CopyMap& map,
                                              std::vector<Component*>& copied) {
    // Copies a node, then its children recursively, leaving out parts already destroyed.
    // References in the copied data still point at the original here; the map and the list of
    // copied components let Place redirect them afterwards.
    auto copy = std::make_unique<GameObject>(original.name);
    copy->tag = original.tag;
    copy->activeSelf = original.activeSelf;
    copy->localPosition = original.localPosition;
    copy->localRotation = original.localRotation;
    copy->localScale = original.localScale;
    map.Add(&original, copy.get());
    for (const auto& component : original.components) {
        if (component->IsDestroyed()) continue;
        Component& added = copy->Attach(component->CloneData());
        map.Add(component.get(), &added);
        copied.push_back(&added);
    }
    for (const auto& child : original.children) {
        if (child->destroyed) continue;
        auto childCopy = CloneTree(*child, map, copied);
        childCopy->parent = copy.get();
        copy->children.push_back(std::move(childCopy));
    }
    return copy;
}

GameObject& Engine::Place(const GameObject& original, GameObject* parent, const std::optional<Pose>& pose) {
    CopyMap map;
    std::vector<Component*> copied;
    std::unique_ptr<GameObject> copy = CloneTree(original, map, copied);
    // Waits until the whole tree is copied, because a component near the top may refer to a child
    // that is copied after it and would not be in the map yet.
    for (Component* component : copied) component->RemapRefs(map);
    GameObject* target = parent != nullptr ? parent : &active->Root();
    copy->parent = target;
    // Taken before the move below empties the pointer; the object itself stays at the same
    // address.
    GameObject& placed = *copy;
    target->children.push_back(std::move(copy));
    placed.UpdateActiveInHierarchy(nullptr);
    if (target->destroyed) MarkDestroyed(placed);  // goes with the tree it joined, uncreated
    placed.Touch();
    // Posed before the copy enters its scene, so its creation calls already see where it stands.
    if (pose) {
        placed.SetPosition(pose->position);
        placed.SetRotation(pose->rotation);
    }
    // Under a parent that is in no live scene the copy gets no creation calls now. If that parent
    // belongs to a scene being loaded, Activate enters the copy along with the rest.
    if (const Scene* scene = placed.GetScene(); scene != nullptr && scene->IsLive()) Enter(placed);
    return placed;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    return Place(original, parent, std::nullopt);
}

GameObject& Engine::Instantiate(const GameObject& original, Vec2 position, float rotation, GameObject* parent) {
    return Place(original, parent, Pose{position, rotation});
}

// ---------------------------------------------------------------- life cycle

void Engine::Enter(GameObject& subtree) {
    // The whole subtree is registered before the first creation call, inactive objects included.
    // An OnCreate that destroys another part of the tree then finds it registered, which
    // DestroyNow needs in order to handle it.
    ForEachInTree(subtree, [this](GameObject& node) {
        for (auto& component : node.components) Register(*component);
    });
    Awaken(subtree);
}

void Engine::Register(Component& component) {
    // Entering a subtree twice must not list a component twice, or it would be updated twice a
    // frame.
    if (component.registered) return;
    component.registered = true;
    if (component.componentType->updates) updating.push_back(&component);
    if (component.componentType->fixedUpdates) fixedUpdating.push_back(&component);
    // Listed even when the class has no OnStart of its own, since updates and physics steps are
    // withheld until started is set.
    unstarted.push_back(&component);
    startsDue = true;
}

void Engine::Awaken(GameObject& node) {
    // Destroyed or deactivated by one of its own components: the rest wait or get nothing.
    const auto stopped = [&node] { return node.destroyed || !node.activeInHierarchy; };
    if (stopped()) return;
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        Component& component = *node.components[i];
        if (!component.created && !component.destroyed) CreateComponent(component);
        if (stopped()) return;
    }
    // Creation calls may move, reorder or add children; the ones present now are all visited.
    std::vector<Ref<GameObject>> children(node.children.size());
    for (std::size_t i = 0; i < children.size(); ++i) children[i] = node.children[i].get();
    for (const Ref<GameObject>& child : children) {
        if (child) Awaken(*child);
    }
}

void Engine::CreateComponent(Component& component) {
    // Set before the call, so that an OnCreate leading back into Awaken for the same object does
    // not create this component again.
    component.created = true;
    startsDue = true;
    component.OnCreate();
}

void Engine::ActivityChanged(const std::vector<GameObject*>& flipped) {
    startsDue = true;
    for (GameObject* node : flipped) {
        for (std::size_t i = 0; i < node->components.size(); ++i) {
            Component& component = *node->components[i];
            if (!component.created || component.IsDestroyed()) continue;
            // Deactivation drops timed calls and routines instead of pausing them, so a component
            // that is activated again has to schedule them anew. They are dropped before the
            // notification below.
            if (!node->activeInHierarchy) {
                CancelInvoke(component, nullptr);
                StopRoutines(component);
            }
            component.OnActiveChanged(node->activeInHierarchy);
        }
    }
}

void Engine::RunPendingStarts() {
    if (!startsDue) return;
    // Cleared before the loop, not after it: a component registered or activated by an OnStart
    // sets it again, and the next pass is not skipped.
    startsDue = false;
    // Components made by an OnStart wait for the next pass, as they would in the full list.
    const std::size_t count = unstarted.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = unstarted[i];
        // A component can be listed twice, when StartAgain is called on it later in the pass that
        // started it. Testing started here gives it one OnStart for both entries.
        if (!component->started && component->IsLive()) {
            component->started = true;
            component->OnStart();
        }
    }
    // Components of inactive objects stay listed until they become live.
    std::erase_if(unstarted, [](const Component* c) { return c->started; });
}

void Engine::StartAgain(Component& component) {
    // One that has not started is still waiting in the list, so adding it would only duplicate the
    // entry.
    if (!component.started) return;
    component.started = false;
    unstarted.push_back(&component);
    startsDue = true;
}

void Engine::RunFixedSteps() {
    // Physics runs in whole steps and the remainder carries over. With a step of 0.02 and a frame
    // of 0.05, two steps run and 0.01 is left for the next frame.
    physicsAccumulator += time.deltaTime;
    int steps = 0;
    while (physicsAccumulator + kTimeEpsilon >= time.fixedDeltaTime) {
        if (steps == kMaxStepsPerFrame) {
            // With the same step, a frame of 0.2 is due ten steps: eight run and the remaining
            // 0.04 is dropped.
            physicsAccumulator = 0.0;
            break;
        }
        time.inFixedStep = true;
        const std::size_t count = fixedUpdating.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = fixedUpdating[i];
            if (component->started && component->IsLive()) component->OnFixedUpdate();
        }
        // A system made during the step (first use inside a contact call) joins the next one.
        const std::size_t stepped = systems.size();
        for (std::size_t j = 0; j < stepped; ++j) systems[j]->FixedStep(time.fixedDeltaTime);
        time.inFixedStep = false;
        physicsAccumulator -= time.fixedDeltaTime;
        ++steps;
    }
}

void Engine::RunUpdates() {
    // A second look in the same frame, for components that came from contact calls, work from
    // other threads or interface handlers, so that their OnStart precedes their first OnUpdate.
    RunPendingStarts();
    const std::size_t count = updating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updating[i];
        if (component->started && component->IsLive()) component->OnUpdate();
    }
}

void Engine::SendContact(GameObject& target, const Contact& contact, bool begin) {
    for (std::size_t i = 0; i < target.components.size(); ++i) {
        Component& component = *target.components[i];
        // Tested for each component in turn, since an earlier one's contact call may have
        // destroyed or deactivated the object.
        if (!component.IsLive()) continue;
        if (begin) {
            component.OnContactBegin(contact);
        } else {
            component.OnContactEnd(contact);
        }
    }
}

// ---------------------------------------------------------------- timed calls and routines

void Engine::AddTimedCall(TimedCall call) { timedCalls.push_back(std::move(call)); }

void Engine::CancelInvoke(const Component& owner, const std::string* name) {
    for (auto& call : timedCalls) {
        // Only flagged, because a running timed call may cancel itself or others while
        // RunTimedCalls is walking the list. A null name matches all calls of the owner.
        if (call.owner == &owner && (name == nullptr || call.name == *name)) call.cancelled = true;
    }
}

void Engine::RunTimedCalls() {
    const std::size_t count = timedCalls.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (timedCalls[i].cancelled || timedCalls[i].frame >= time.frameCount) continue;
        // Most calls are not due: their owners are not visited.
        if (time.gameTime + kTimeEpsilon < timedCalls[i].due || !timedCalls[i].owner->IsLive()) continue;
        // Repeating calls catch up when a long frame spans several periods.
        while (!timedCalls[i].cancelled && time.gameTime + kTimeEpsilon >= timedCalls[i].due) {
            const bool once = timedCalls[i].rate < 0.0;
            if (once) {
                // Flagged before the function runs, so inside it IsInvoking no longer reports this
                // call, and a new call made under the same name is a separate entry.
                timedCalls[i].cancelled = true;
            } else {
                // Counts from the previous due time, not from now, so late frames cause no drift.
                // Due at 1.0 with a rate of 0.5, a call reached at game time 2.1 runs three times
                // and is next due at 2.5.
                timedCalls[i].due += timedCalls[i].rate;
            }
            // Copied out because the function may add timed calls, which can move the list and
            // with it the stored function while it is executing.
            const std::function<void()> fn = timedCalls[i].fn;
            fn();
            if (!once && timedCalls[i].rate <= 0.0) break;  // a period of 0 runs once a frame
            if (!timedCalls[i].owner->IsLive()) break;
        }
    }
    std::erase_if(timedCalls, [](const TimedCall& call) { return call.cancelled; });
    std::erase_if(delayedDestroys, [this](const DelayedDestroy& entry) {
        GameObject* object = entry.object.Get();
        if (object == nullptr) return true;
        if (time.gameTime + kTimeEpsilon < entry.due) return false;
        // Only flags and queues the object, leaving the list being erased untouched; the
        // destruction step that ends this frame then frees it.
        Destroy(*object);
        return true;
    });
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    if (!owner.IsLive()) {
        Log::Warning("a routine was not started: its component is inactive or destroyed");
        return;
    }
    // The list takes over the coroutine handle from here: RunRoutines destroys it once the routine
    // has ended or been stopped, or the engine's destructor does.
    routines.push_back({&owner, routine.Release()});
    Resume(routines.back());
}

void Engine::Resume(RunningRoutine entry) {
    // By value: the routine may start others, which moves the list under it.
    entry.handle.resume();
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& routine : routines) {
        // Clears the owner instead of destroying the handle, since a routine may stop its own
        // component's routines while it is running. Such a routine carries on to its next wait and
        // is then never resumed.
        if (routine.owner == &owner) routine.owner = nullptr;
    }
}

void Engine::RunRoutines() {
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (routines[i].owner == nullptr || routines[i].handle.done() || !routines[i].owner->IsLive()) continue;
        // Refers into the coroutine's own frame, not into the list, so it stays valid if the
        // condition below starts routines and the list moves.
        const RoutineWait& wait = routines[i].handle.promise().wait;
        // A wait begun in this frame is not looked at until the next, so even a wait of 0 seconds
        // lasts a frame.
        if (wait.frame >= time.frameCount) continue;
        bool ready = false;
        switch (wait.kind) {
            case RoutineWait::Kind::GameTime: ready = time.gameTime + kTimeEpsilon >= wait.until; break;
            case RoutineWait::Kind::UnscaledTime: ready = time.unscaledTime + kTimeEpsilon >= wait.until; break;
            case RoutineWait::Kind::Condition: ready = wait.condition(); break;
        }
        if (ready) Resume(routines[i]);
    }
    // Ended and stopped routines are freed here, outside of any routine's own execution.
    std::erase_if(routines, [](RunningRoutine& routine) {
        if (routine.owner != nullptr && !routine.handle.done()) return false;
        routine.handle.destroy();
        return true;
    });
}

// ---------------------------------------------------------------- destruction

void Engine::MarkDestroyed(GameObject& object) {
    // Flagging the whole subtree lets DestroyNow recognise the topmost objects: they are the ones
    // whose parent is not flagged.
    ForEachInTree(object, [](GameObject& node) { node.destroyed = true; });
}

void Engine::DestroyAllOf(Scene& scene) {
    // Whatever its destruction calls make inside it is never entered, so it goes with the scene.
    scene.live = false;
    // Gathered first because DestroyNow unlinks objects from their parents' lists, which must not
    // happen while the scene's objects are being walked.
    std::vector<GameObject*> roots;
    for (const auto& object : scene.Objects()) {
        MarkDestroyed(*object);
        roots.push_back(object.get());
    }
    DestroyNow(std::move(roots));
}

void Engine::Forget(Component& component) {
    CancelInvoke(component, nullptr);
    StopRoutines(component);
    // CompactLists drops components by this flag. Until it has run, the lists still hold pointers
    // to this one, so the component must not be freed before that.
    component.registered = false;
    component.lifetime.EndLifetime();
    componentsDirty = true;
}

void Engine::CompactLists() {
    if (!componentsDirty) return;
    const auto forgotten = [](const Component* c) { return !c->registered; };
    std::erase_if(updating, forgotten);
    std::erase_if(fixedUpdating, forgotten);
    std::erase_if(unstarted, forgotten);
    std::erase_if(timedCalls, [](const TimedCall& call) { return call.cancelled; });
    componentsDirty = false;
}

void Engine::ProcessDestruction() {
    // Repeats because an OnDestroy may destroy further objects or components. The queues are moved
    // out first, so those requests land in empty ones and are handled in the next round.
    while (!pendingObjects.empty() || !pendingComponents.empty()) {
        auto objects = std::move(pendingObjects);
        pendingObjects.clear();
        auto lone = std::move(pendingComponents);
        pendingComponents.clear();
        for (Component* component : lone) {
            if (component->owner->destroyed) continue;  // goes with its object below
            // A component whose OnCreate never ran gets no OnDestroy either.
            if (component->created) component->OnDestroy();
            Forget(*component);
        }
        CompactLists();
        for (Component* component : lone) {
            // An OnDestroy in the first loop may have destroyed this owner. The component then
            // stays in place and is freed with the object, and DestroyNow passes over it because
            // it is no longer registered.
            if (component->owner->destroyed) continue;
            auto& list = component->owner->components;
            std::erase_if(list, [component](const auto& c) { return c.get() == component; });
        }
        DestroyNow(std::move(objects));
    }
}

// Works in phases over all the objects: destruction calls, list clean-up, end of lifetimes, then
// freeing. An OnDestroy can therefore still reach other objects of the same batch, as none has
// been freed yet.
void Engine::DestroyNow(std::vector<GameObject*> objects) {
    for (GameObject* object : objects) {
        ForEachInTree(*object, [this](GameObject& node) {
            for (std::size_t i = 0; i < node.components.size(); ++i) {
                Component& component = *node.components[i];
                // A child destroyed before its parent in one frame is queued as well as the
                // parent, so the walk meets it twice; Forget has cleared this flag by the second
                // visit.
                if (!component.registered) continue;
                if (component.created) component.OnDestroy();
                Forget(component);
            }
        });
    }
    CompactLists();
    for (GameObject* object : objects) {
        ForEachInTree(*object, [](GameObject& node) { node.lifetime.EndLifetime(); });
    }
    // Only the topmost destroyed objects are unlinked; their subtrees go with them. They are picked
    // before any is freed, since freeing one frees the others below it.
    std::erase_if(objects,
                  [](const GameObject* object) { return object->parent == nullptr || object->parent->destroyed; });
    for (GameObject* object : objects) {
        auto& siblings = object->parent->children;
        // Erasing the owning pointer frees the object and everything below it. When a child and
        // its parent were both queued, only the parent is still in the list here.
        std::erase_if(siblings, [object](const auto& c) { return c.get() == object; });
    }
}

}  // namespace rb
