#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stage.hpp"
#include "app/flight_run.hpp"

namespace rb {

// The autopilot's result on one level, kept so that a change that makes a level easier or harder
// is noticed, and so the game can show what the autopilot reached.
struct ParValue {
    Stage stage = Stage::moon;
    int level = 0;         // level index 0..39
    double seconds = 0.0;  // game time from the level's load to the win
    int fuel = 0;          // fuel units left
    double points = 0.0;
};

// How far a result may move from its par before the check fails: the larger of a share of the
// par value and a floor in the value's unit. Builds differ (debug, release, sanitizers) and the
// same level may come out a frame or two apart.
struct ParMargin {
    static constexpr double kShare = 0.03;
    static constexpr double kSeconds = 0.5;
    static constexpr double kFuel = 10.0;
    static constexpr double kPoints = 10.0;
};

// Reads a par file: {"levels": [{"stage": "moon", "level": 0, "seconds": 21.78, "fuel": 474,
// "points": 537.23}, ...]}. On a damaged file returns nothing and sets `error` to
// "<fileName>: <place>: <problem>".
std::optional<std::vector<ParValue>> ParseParValues(std::string_view text, const std::string& fileName,
                                                    std::string& error);

// The par file's text, one level a line, in the order given.
std::string ParValuesText(const std::vector<ParValue>& values);

ParValue ParOf(const FlightResult& result);

// What of `result` moved beyond the margin from `par` ("points 480.1, par 540.2"), or empty.
std::string ParDrift(const FlightResult& result, const ParValue& par);

}  // namespace rb
