/*
 * Passes a component's requests for timed calls, routines and destruction on to the running
 * engine, which holds the lists behind them. Destroying frees nothing here: it sets the destroyed
 * flag at once and queues a pointer that the engine handles later, so references stay usable for
 * the rest of the current call.
 */
#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace rb {

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    // The negative rate marks a call that runs once; a rate of 0 would repeat it each frame.
    InvokeRepeating(name, delay, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    // It would never run, and the component may be freed before the call comes due.
    if (IsDestroyed()) return;
    Engine& engine = Engine::Current();
    // The frame number keeps the call out of the frame that made it: with a delay of 0 in frame 7,
    // it first runs in frame 8.
    engine.AddTimedCall({this, name, engine.time.gameTime + delay, rate, engine.time.frameCount, std::move(fn), false});
}

void Component::CancelInvoke(const std::string& name) { Engine::Current().CancelInvoke(*this, &name); }

void Component::CancelInvoke() { Engine::Current().CancelInvoke(*this, nullptr); }

bool Component::IsInvoking(const std::string& name) const {
    for (const auto& call : Engine::Current().timedCalls) {
        if (call.owner == this && !call.cancelled && call.name == name) return true;
    }
    return false;
}

void Component::StartRoutine(Routine routine) { Engine::Current().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

void Routine::promise_type::unhandled_exception() { std::terminate(); }

void BeginWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds, std::function<bool()> condition) {
    const TimeState& clock = Engine::Current().time;
    wait.kind = kind;
    wait.frame = clock.frameCount;
    wait.condition = std::move(condition);
    wait.until = (kind == RoutineWait::Kind::UnscaledTime ? clock.unscaledTime : clock.gameTime) + seconds;
}

void Destroy(GameObject& object) {
    // The flag covers the whole subtree, so destroying a child after its parent queues nothing
    // more.
    if (object.destroyed) return;
    Engine::MarkDestroyed(object);
    Engine::Current().pendingObjects.push_back(&object);
}

void Destroy(GameObject& object, float delay) {
    if (delay <= 0.0f) {
        Destroy(object);
        return;
    }
    Engine& engine = Engine::Current();
    engine.delayedDestroys.push_back({Ref<GameObject>(&object), engine.time.gameTime + delay});
}

void Destroy(Component& component) {
    if (component.IsDestroyed()) return;
    component.destroyed = true;
    Engine::Current().pendingComponents.push_back(&component);
}

}  // namespace rb
