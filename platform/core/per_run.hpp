#pragma once

#include <cstdint>

namespace rb {

// Identifies the current run of the game: every new Engine starts a new run.
std::uint64_t CurrentRunId();

// A class-level value that lives for one run of the game and starts at its initial value in the
// next one, the way a static field would in a fresh process. Tests make many runs in one process.
template <class T>
class PerRun {
public:
    explicit PerRun(T initial) : initial(initial), value(initial) {}

    T& Get() {
        if (run != CurrentRunId()) {
            value = initial;
            run = CurrentRunId();
        }
        return value;
    }
    PerRun& operator=(const T& v) {
        Get() = v;
        return *this;
    }
    operator T() { return Get(); }  // NOLINT: reads like the value

private:
    T initial;
    T value;
    std::uint64_t run = 0;
};

}  // namespace rb
