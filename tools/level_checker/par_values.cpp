/*
 * Reads and writes the par file and compares flight results with its entries. Reading goes from
 * JSON text through one check per field to a list of values; the first bad field throws, and the
 * parser turns that into an error string and returns no partial list. Writing uses the same field
 * names and stage names that reading looks for. ParOf makes an entry from a flight, and ParDrift
 * reports which of its figures left the margin.
 */
#include "tools/level_checker/par_values.hpp"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "foundation/constants.hpp"

namespace rb {

namespace {

using Json = nlohmann::json;

constexpr Stage kParStages[] = {Stage::moon, Stage::mars};

// Carries a failure from the field checks up to ParseParValues, which catches it, so it does not
// reach the caller.
struct ParError {
    std::string place;
    std::string problem;
};

[[noreturn]] void Fail(const std::string& place, const std::string& problem) { throw ParError{place, problem}; }

// The returned reference points into `entry`, so the parsed document must outlive it.
const Json& Field(const Json& entry, const std::string& place, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end()) Fail(place, std::string("needs the field \"") + key + "\"");
    return *it;
}

// The type test must come first: get<double>() on a string or null would throw the library's own
// exception, which the handler for ParError does not catch.
double NonNegative(const Json& value, const std::string& place) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
        Fail(place, "must be a number, 0 or more, not " + value.dump());
    }
    return value.get<double>();
}

// A number written with a decimal point, such as 3.0, is refused because the JSON library stores
// it as floating point. The range is checked in long long before narrowing, so a large number
// cannot wrap into range as an int.
int Whole(const Json& value, const std::string& place, int lo, int hi) {
    if (!value.is_number_integer() || value.get<long long>() < lo || value.get<long long>() > hi) {
        Fail(place, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                        value.dump());
    }
    return static_cast<int>(value.get<long long>());
}

// Two decimals: enough for a margin of a few per cent, and a stable diff when regenerated.
double Rounded(double value) { return std::round(value * 100.0) / 100.0; }

std::string Number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The difference must exceed the allowance: with a par of 540.2 points that is 16.2, so 480.1,
// which is 60.1 away, has moved. For small pars the floor takes over, for points below about 333.
bool Moved(double value, double par, double floor) {
    return std::fabs(value - par) > std::max(floor, ParMargin::kShare * std::fabs(par));
}

}  // namespace

std::optional<std::vector<ParValue>> ParseParValues(std::string_view text, const std::string& fileName,
                                                    std::string& error) {
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = fileName + ": not valid JSON";
        return std::nullopt;
    }
    try {
        // The order matters: `document` is const, and indexing a const object with a missing key
        // is not allowed, so contains() has to run first.
        if (!document.is_object() || !document.contains("levels") || !document["levels"].is_array()) {
            Fail("the file", "must be an object with the array \"levels\"");
        }
        std::vector<ParValue> values;
        for (std::size_t i = 0; i < document["levels"].size(); ++i) {
            const Json& entry = document["levels"][i];
            const std::string place = "levels[" + std::to_string(i) + "]";
            if (!entry.is_object()) Fail(place, "must be an object");
            ParValue value;
            const Json& stage = Field(entry, place, "stage");
            bool known = false;
            // A stage outside kParStages stays unknown and is refused, as is a stage that is not a
            // string.
            for (const Stage s : kParStages) {
                if (stage.is_string() && stage.get<std::string>() == StageDisplayName(s)) {
                    value.stage = s;
                    known = true;
                }
            }
            if (!known) Fail(place + ".stage", "must be \"moon\" or \"mars\", not " + stage.dump());
            value.level = Whole(Field(entry, place, "level"), place + ".level", 0,
                                static_cast<int>(Constants::LevelsPerStage) - 1);
            value.seconds = NonNegative(Field(entry, place, "seconds"), place + ".seconds");
            value.fuel = Whole(Field(entry, place, "fuel"), place + ".fuel", 0, 1000000);
            value.points = NonNegative(Field(entry, place, "points"), place + ".points");
            values.push_back(value);
        }
        return values;
    } catch (const ParError& e) {
        // For example, a negative fuel in the third entry is reported at "levels[2].fuel".
        error = fileName + ": " + e.place + ": " + e.problem;
        return std::nullopt;
    }
}

std::string ParValuesText(const std::vector<ParValue>& values) {
    std::string text = "{\n  \"levels\": [\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ParValue& v = values[i];
        // dump() writes the shortest decimal that reads back as the same double, so a rounded
        // 21.78 stays 21.78. The last entry gets no comma, since JSON forbids a trailing one.
        text += std::string("    {\"stage\": \"") + StageDisplayName(v.stage) +
                "\", \"level\": " + std::to_string(v.level) + ", \"seconds\": " + Json(Rounded(v.seconds)).dump() +
                ", \"fuel\": " + std::to_string(v.fuel) + ", \"points\": " + Json(Rounded(v.points)).dump() +
                (i + 1 < values.size() ? "},\n" : "}\n");
    }
    return text + "  ]\n}\n";
}

ParValue ParOf(const FlightResult& result) {
    return {result.stage, result.level, result.seconds, result.fuel, static_cast<double>(result.points)};
}

std::string ParDrift(const FlightResult& result, const ParValue& par) {
    std::string drift;
    // Joins the parts with ", " only once something has been added, so several drifts form one
    // line.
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
