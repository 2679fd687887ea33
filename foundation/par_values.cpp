/*
 * Converts between the text of a par file and a list of ParValue. Reading passes each field
 * through a small checker that is told the place it looks at; the first failed check throws a
 * ParError, which ParseParValues turns into its error text, so one bad entry rejects the whole
 * file. Writing rounds seconds and points to two decimals, so a value read back can differ
 * slightly from the one written.
 */
#include "foundation/par_values.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/constants.hpp"

namespace rb {

namespace {

using Json = nlohmann::json;

// Carries a failed check up to ParseParValues. It does not derive from std::exception, so only a
// handler for this type or a catch-all stops it.
struct ParError {
    std::string place;
    std::string problem;
};

// Being noreturn lets StageWithLevels end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& place, const std::string& problem) { throw ParError{place, problem}; }

const Json& Field(const Json& entry, const std::string& place, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end()) Fail(place, std::string("needs the field \"") + key + "\"");
    return *it;
}

double NonNegative(const Json& value, const std::string& place) {
    // The type test must come first: get<double>() on a string or an object throws the library's
    // own exception, which ParseParValues does not catch.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
        Fail(place, "must be a number, 0 or more, not " + value.dump());
    }
    return value.get<double>();
}

double Points(const Json& value, const std::string& place) {
    const double points = NonNegative(value, place);
    if (points > Constants::maxPointsPerLevel) {
        Fail(place, "must be at most " + std::to_string(Constants::maxPointsPerLevel) + ", not " + value.dump());
    }
    return points;
}

int Whole(const Json& value, const std::string& place, int lo, int hi) {
    // A number written as 3.0 is not an integer to the library and is refused. The range is tested
    // before narrowing to int, so 4294967296 is rejected instead of wrapping to 0.
    if (!value.is_number_integer() || value.get<long long>() < lo || value.get<long long>() > hi) {
        Fail(place, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                        value.dump());
    }
    return static_cast<int>(value.get<long long>());
}

Stage StageWithLevels(const Json& value, const std::string& place) {
    if (value.is_string()) {
        // A known stage without levels is refused just like an unknown name.
        if (const std::optional<Stage> stage = StageNamed(value.get<std::string>()); stage && HasLevels(*stage)) {
            return *stage;
        }
    }
    std::string names;
    for (const Stage stage : kStagesWithLevels) {
        // Each name leaves its closing quote to whatever follows, so moon and mars build up "moon"
        // or "mars" once the message below adds the last quote.
        names += (names.empty() ? "\"" : "\" or \"") + std::string(StageDisplayName(stage));
    }
    Fail(place, "must be " + names + "\", not " + value.dump());
}

// Two decimals: enough for a margin of a few per cent, and a stable diff when regenerated.
double Rounded(double value) { return std::round(value * 100.0) / 100.0; }

}  // namespace

std::filesystem::path ParFile(const std::filesystem::path& levelsFolder) { return levelsFolder / "par.json"; }

std::optional<std::vector<ParValue>> ParseParValues(std::string_view text, const std::string& fileName,
                                                    std::string& error) {
    // The false turns off parser exceptions; malformed text comes back as a discarded value
    // instead.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = fileName + ": not valid JSON";
        return std::nullopt;
    }
    try {
        // The order matters: on a const object, operator[] requires the key to exist, so contains
        // has to be asked first.
        if (!document.is_object() || !document.contains("levels") || !document["levels"].is_array()) {
            Fail("the file", "must be an object with the array \"levels\"");
        }
        std::vector<ParValue> values;
        for (std::size_t i = 0; i < document["levels"].size(); ++i) {
            const Json& entry = document["levels"][i];
            const std::string place = "levels[" + std::to_string(i) + "]";
            if (!entry.is_object()) Fail(place, "must be an object");
            ParValue value;
            value.stage = StageWithLevels(Field(entry, place, "stage"), place + ".stage");
            value.level = Whole(Field(entry, place, "level"), place + ".level", 0,
                                static_cast<int>(Constants::LevelsPerStage) - 1);
            value.seconds = NonNegative(Field(entry, place, "seconds"), place + ".seconds");
            value.fuel = Whole(Field(entry, place, "fuel"), place + ".fuel", 0, 1000000);
            value.points = Points(Field(entry, place, "points"), place + ".points");
            values.push_back(value);
        }
        return values;
    } catch (const ParError& e) {
        // A level of 40 in the third entry reads, after the file name, "levels[2].level: must be a
        // whole number from 0 to 39, not 40".
        error = fileName + ": " + e.place + ": " + e.problem;
        return std::nullopt;
    }
}

std::string ParValuesText(const std::vector<ParValue>& values) {
    std::string text = "{\n  \"levels\": [\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ParValue& v = values[i];
        // dump() writes the shortest form, 21.78, where std::to_string would give 21.780000. The
        // last entry gets no comma because JSON forbids a trailing one.
        text += std::string("    {\"stage\": \"") + StageDisplayName(v.stage) +
                "\", \"level\": " + std::to_string(v.level) + ", \"seconds\": " + Json(Rounded(v.seconds)).dump() +
                ", \"fuel\": " + std::to_string(v.fuel) + ", \"points\": " + Json(Rounded(v.points)).dump() +
                (i + 1 < values.size() ? "},\n" : "}\n");
    }
    return text + "  ]\n}\n";
}

}  // namespace rb
