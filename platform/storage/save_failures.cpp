/*
 * Gathers failed writes in one tally, which Record fills and Count and First read.
 */
#include "platform/storage/save_failures.hpp"

namespace rb {

PerRun<SaveFailures::Tally> SaveFailures::tally{Tally{}};

void SaveFailures::Record(const std::string& reason) {
    Tally& now = tally.Get();
    // Tests the count before raising it, so only the step from 0 to 1 stores a reason.
    if (now.count++ == 0) now.first = reason;
}

int SaveFailures::Count() { return tally.Get().count; }

std::string SaveFailures::First() { return tally.Get().first; }

}  // namespace rb
