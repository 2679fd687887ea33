#pragma once

namespace rb {

// A control's action on a single-instance component: calls `handler` on the live `T::Instance`
// with the arguments the action is called with, or does nothing when no instance lives (its scene
// is going, or was built without it). Bind fixed arguments with std::bind_front.
template <class T, class... Args>
auto OnInstance(void (T::*handler)(Args...)) {
    return [handler](Args... args) {
        if (T* live = T::Instance.Get()) (live->*handler)(args...);
    };
}

}  // namespace rb
