#pragma once

#include <string>

#include "platform/core/per_run.hpp"

namespace rb {

// The writes of this run that failed (a save file, the preferences), so the game can end with a
// failing exit status and name the first reason. The writers log each failure as well.
class SaveFailures {
public:
    static void Record(const std::string& reason);
    static int Count();
    // The reason of the first failure of this run; empty while none failed.
    static std::string First();

private:
    struct Tally {
        int count = 0;
        std::string first;
    };
    static PerRun<Tally> tally;
};

}  // namespace rb
