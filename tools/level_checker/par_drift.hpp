#pragma once

#include <string>

#include "app/flight_run.hpp"
#include "foundation/par_values.hpp"

namespace rb {

// How far a result may move from its par before the check fails: the larger of a share of the
// par value and a floor in the value's unit. Builds differ (debug, release, sanitizers) and the
// same level may come out a frame or two apart.
struct ParMargin {
    static constexpr double kShare = 0.03;
    static constexpr double kSeconds = 0.5;
    static constexpr double kFuel = 10.0;
    static constexpr double kPoints = 10.0;
};

ParValue ParOf(const FlightResult& result);

// What of `result` moved beyond the margin from `par` ("points 480.1, par 540.2"), or empty.
std::string ParDrift(const FlightResult& result, const ParValue& par);

}  // namespace rb
