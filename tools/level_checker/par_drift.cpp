/*
 * Turns a flight's result into a par entry and describes where a later result strays from one,
 * testing seconds, fuel and points separately, each against its own floor.
 */
#include "tools/level_checker/par_drift.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rb {

namespace {

std::string Number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The larger allowance wins: a par of 10 seconds allows 0.5 (3 % is only 0.3), a par of 540 points
// allows 16.2. A difference equal to the allowance does not count.
bool Moved(double value, double par, double floor) {
    return std::fabs(value - par) > std::max(floor, ParMargin::kShare * std::fabs(par));
}

}  // namespace

ParValue ParOf(const FlightResult& result) {
    return {result.stage, result.level, result.seconds, result.fuel, static_cast<double>(result.points)};
}

std::string ParDrift(const FlightResult& result, const ParValue& par) {
    std::string drift;
    // Values within the margin add nothing, so an empty string means no drift.
    const auto add = [&](const char* what, double value, double parValue, double floor, int decimals) {
        if (!Moved(value, parValue, floor)) return;
        drift += (drift.empty() ? "" : ", ") + std::string(what) + " " + Number(value, decimals) + ", par " +
                 Number(parValue, decimals);
    };
    add("seconds", result.seconds, par.seconds, ParMargin::kSeconds, 2);
    add("fuel", result.fuel, par.fuel, ParMargin::kFuel, 0);
    add("points", result.points, par.points, ParMargin::kPoints, 2);
    return drift;
}

}  // namespace rb
