#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace rb {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { GameTime, UnscaledTime, Condition };
    Kind kind = Kind::GameTime;
    double until = 0.0;               // seconds on the chosen clock
    std::function<bool()> condition;  // for Kind::Condition
    std::uint64_t frame = 0;          // frame in which the wait began; it never ends in that frame
};

// A sequenced routine of a component: a coroutine that suspends on the waits below. Start it with
// Component::StartRoutine; it ends with its component, or when the component's object is deactivated.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Fills in a wait from the current engine's clocks.
void BeginWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds, std::function<bool()> condition = {});

struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { BeginWait(h.promise().wait, kind, seconds, std::move(condition)); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (stands still while the time scale is 0); 0 ends at the next frame.
inline WaitAwaiter WaitSeconds(float seconds) { return {RoutineWait::Kind::GameTime, seconds, {}}; }
// Waits `seconds` of real time, whatever the time scale.
inline WaitAwaiter WaitSecondsUnscaled(float seconds) { return {RoutineWait::Kind::UnscaledTime, seconds, {}}; }
// Waits for the next frame.
inline WaitAwaiter NextFrame() { return {RoutineWait::Kind::GameTime, 0.0, {}}; }
// Waits until `condition` holds, testing it once a frame from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait::Kind::Condition, 0.0, std::move(condition)};
}

}  // namespace rb
