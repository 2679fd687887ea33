#include "progress/stage_data_codec.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/text.hpp"

namespace rb {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kTypeKey = "$type";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";
constexpr const char* kNotANumber = "NaN";

// ---------------------------------------------------------------- writing

ordered_json FloatValue(float value) {
    if (std::isnan(value)) return kNotANumber;
    if (std::isinf(value)) return value > 0.0f ? kInfinity : kMinusInfinity;
    // Widening to double is exact, and the double is written in its shortest round-trip form.
    return static_cast<double>(value);
}

ordered_json LevelValue(const Level& level) {
    ordered_json out;
    out[kTypeKey] = "Level";
    out["isUnlocked"] = level.isUnlocked;
    out["points"] = FloatValue(level.points);
    return out;
}

ordered_json RankValue(const Rank& rank) {
    ordered_json out;
    out[kTypeKey] = "Rank";
    out["userID"] = rank.userID;
    out["score"] = rank.score;
    out["rank"] = rank.rank;
    out["isMe"] = rank.isMe;
    return out;
}

// ---------------------------------------------------------------- reading

// Builds the document of the first JSON value in the input, refusing containers nested deeper
// than kMaxSaveNesting, so hostile input can't exhaust the stack of the recursive operations on
// the document afterwards.
class BoundedDocumentBuilder {
public:
    json root;
    std::string error;

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(json::number_integer_t value) { return Put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Put(value); }
    bool string(json::string_t& value) { return Put(std::move(value)); }
    bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(json::string_t& name) {
        pendingKey = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception& e) {
        error = e.what();
        return false;
    }

private:
    json& Place(json value) {
        if (open.empty()) {
            root = std::move(value);
            return root;
        }
        json& parent = *open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        json& slot = parent[pendingKey];
        slot = std::move(value);
        return slot;
    }
    bool Put(json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json container) {
        if (open.size() >= static_cast<std::size_t>(kMaxSaveNesting)) {
            error = "values are nested more than " + std::to_string(kMaxSaveNesting) + " deep";
            return false;
        }
        open.push_back(&Place(std::move(container)));
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }

    // The containers being filled, outermost first. Only the innermost one grows, so the
    // pointers to the others stay valid.
    std::vector<json*> open;
    std::string pendingKey;
};

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw std::runtime_error((where.empty() ? std::string("/") : where) + ": " + problem);
}

// How a wrong value is named in an error: a short text as written, anything else by its kind.
std::string Shown(const json& value) {
    if (!value.is_string()) return value.type_name();
    constexpr std::size_t kLongest = 40;
    const std::string text = value.dump();
    return text.size() <= kLongest ? text : text.substr(0, kLongest) + "...";
}

// A float as the file would hold it, in its shortest form ("3e+38", "inf", "nan").
std::string ShortText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The object at `where` after checking that it is a record of type `type`.
const json& Record(const json& value, const std::string& where, const char* type) {
    if (!value.is_object()) Fail(where, std::string("expected a ") + type + " object, found " + Shown(value));
    const auto it = value.find(kTypeKey);
    const std::string expected = std::string("expected \"$type\": \"") + type + "\"";
    if (it == value.end()) Fail(where, expected + ", found no \"$type\"");
    if (!it->is_string() || it->get_ref<const std::string&>() != type) {
        Fail(where, expected + ", found " + Shown(*it));
    }
    return value;
}

const json& Field(const json& record, const std::string& where, const char* name) {
    const auto it = record.find(name);
    if (it == record.end()) Fail(where, std::string("the field \"") + name + "\" is missing");
    return *it;
}

float ReadFloat(const json& record, const std::string& where, const char* name) {
    const json& value = Field(record, where, name);
    const std::string at = where + "/" + name;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kInfinity) return std::numeric_limits<float>::infinity();
        if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
        if (text == kNotANumber) return std::numeric_limits<float>::quiet_NaN();
    }
    if (!value.is_number()) Fail(at, "expected a number, found " + Shown(value));
    const double wide = value.get<double>();
    if (!(std::fabs(wide) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        Fail(at, "out of the range of a 32-bit float");
    }
    return static_cast<float>(wide);
}

bool ReadBool(const json& record, const std::string& where, const char* name) {
    const json& value = Field(record, where, name);
    if (!value.is_boolean()) Fail(where + "/" + name, "expected true or false, found " + Shown(value));
    return value.get<bool>();
}

template <class Int>
Int ReadInt(const json& record, const std::string& where, const char* name, const char* what) {
    const json& value = Field(record, where, name);
    const std::string at = where + "/" + name;
    if (!value.is_number_integer()) Fail(at, "expected a whole number, found " + Shown(value));
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<Int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<Int>::max();
    if (!fits) Fail(at, std::string("out of the range of a ") + what);
    return static_cast<Int>(value.get<std::int64_t>());
}

const json& ReadList(const json& record, const std::string& where, const char* name) {
    const json& value = Field(record, where, name);
    if (!value.is_array()) Fail(where + "/" + name, "expected a list, found " + Shown(value));
    return value;
}

// Fields are read in declared order, so the first bad one is the one reported.
Level ReadLevel(const json& value, const std::string& where) {
    const json& record = Record(value, where, "Level");
    const bool isUnlocked = ReadBool(record, where, "isUnlocked");
    const float points = ReadFloat(record, where, "points");
    return Level(isUnlocked, points);
}

Rank ReadRank(const json& value, const std::string& where) {
    const json& record = Record(value, where, "Rank");
    const json& userID = Field(record, where, "userID");
    if (!userID.is_string()) Fail(where + "/userID", "expected a text, found " + Shown(userID));
    const auto score = ReadInt<std::int64_t>(record, where, "score", "64-bit integer");
    const auto rank = ReadInt<std::int32_t>(record, where, "rank", "32-bit integer");
    const bool isMe = ReadBool(record, where, "isMe");
    return Rank(userID.get<std::string>(), score, rank, isMe);
}

// Brings a list to `wanted` entries, padding with `filler`; says what it did, or nothing.
template <class T>
std::string Repair(std::vector<T>& list, std::size_t wanted, const T& filler, const char* noun,
                   const char* fillerNoun) {
    const std::size_t found = list.size();
    if (found == wanted) return {};
    list.resize(wanted, filler);
    const std::string head = "has " + std::to_string(found) + " " + noun + " instead of " + std::to_string(wanted);
    if (found < wanted) return head + "; added " + std::to_string(wanted - found) + " " + fillerNoun;
    return head + "; dropped the last " + std::to_string(found - wanted);
}

StageData ReadStageData(const json& root, std::vector<std::string>& warnings) {
    const json& record = Record(root, "", "StageData");
    StageData data;
    data.points = ReadFloat(record, "", "points");
    data.levels.clear();
    const json& levels = ReadList(record, "", "levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string where = "/levels/" + std::to_string(i);
        Level level = ReadLevel(levels[i], where);
        // No landing scores below 0 or not a number; such a level holds no points. Values above
        // a landing's maximum stay, for the check that keeps them off the leaderboard.
        if (!(level.points >= 0.0f)) {
            warnings.push_back(where + "/points holds " + ShortText(level.points) +
                               ", which no landing scores; the level counts 0 points");
            level.points = 0.0f;
        }
        data.levels.push_back(level);
    }
    data.ranks.clear();
    const json& ranks = ReadList(record, "", "ranks");
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        const std::string where = "/ranks/" + std::to_string(i);
        Rank rank = ReadRank(ranks[i], where);
        // The rows are a cache of names a screen shows; a longer one is cut, not the record refused.
        if (CodePointCount(rank.userID) > kMaxDisplayNameLength) {
            warnings.push_back(where + "/userID has " + std::to_string(CodePointCount(rank.userID)) +
                               " characters; cut to " + std::to_string(kMaxDisplayNameLength));
            rank.userID = CutText(rank.userID, kMaxDisplayNameLength);
        }
        data.ranks.push_back(std::move(rank));
    }

    const std::string levelRepair =
        Repair(data.levels, StageData::kLevelCount, Level(false, 0.0f), "levels", "locked levels");
    if (!levelRepair.empty()) warnings.push_back(levelRepair);
    // The stage's points are the sum of its levels' by definition: a stored total that is not (a
    // hand-edited 3e38, a NaN) would reach the leaderboard as it stands.
    const float stored = data.points;
    data.UpdateStagePoints();
    if (stored != data.points) {
        warnings.push_back("/points holds " + ShortText(stored) + ", not the sum of the levels' points; it is " +
                           ShortText(data.points) + " now");
    }
    const std::string rankRepair =
        Repair(data.ranks, StageData::kRankCount, StageData::PlaceholderRank(), "leaderboard rows", "placeholder rows");
    if (!rankRepair.empty()) warnings.push_back(rankRepair);
    return data;
}

}  // namespace

std::string EncodeStageData(const StageData& data) {
    ordered_json root;
    root[kTypeKey] = "StageData";
    root["points"] = FloatValue(data.points);
    root["levels"] = ordered_json::array();
    for (const Level& level : data.levels) root["levels"].push_back(LevelValue(level));
    root["ranks"] = ordered_json::array();
    for (const Rank& rank : data.ranks) root["ranks"].push_back(RankValue(rank));
    // A display name that is not valid UTF-8 is written with replacement characters rather than
    // failing the whole save.
    return root.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

DecodedStageData DecodeStageData(std::string_view bytes) {
    DecodedStageData result;
    BoundedDocumentBuilder builder;
    if (!json::sax_parse(bytes.begin(), bytes.end(), &builder, json::input_format_t::json, false)) {
        result.error = builder.error;
        return result;
    }
    try {
        result.record = ReadStageData(builder.root, result.warnings);
    } catch (const std::exception& e) {
        result.warnings.clear();
        result.error = e.what();
    }
    return result;
}

}  // namespace rb
