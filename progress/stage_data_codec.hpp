#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/stage_data.hpp"

namespace rb {

// The encoding of a save file: one JSON object that names its type and its fields in declared
// order, {"$type": "StageData", "points": ..., "levels": [{"$type": "Level", "isUnlocked": ...,
// "points": ...}, ...], "ranks": [{"$type": "Rank", "userID": ..., "score": ..., "rank": ...,
// "isMe": ...}, ...]}. Points are 32-bit floats written so that they read back bit for bit; the
// three values JSON has no number for are written as the strings "Infinity", "-Infinity" and "NaN".
std::string EncodeStageData(const StageData& data);

// The result of reading a save file's bytes.
struct DecodedStageData {
    // Empty when the bytes hold no readable record; `error` then says why and where.
    std::optional<StageData> record;
    std::string error;
    // Repairs made to a readable record: a level list or row list of the wrong length is padded
    // with locked levels or placeholder rows, or cut to 40 levels and 10 rows.
    std::vector<std::string> warnings;
};

// Reads one record from the start of `bytes` and ignores whatever follows its end (a save written
// in place over a longer one leaves the older tail behind). Fields are found by name; unknown
// fields are ignored. Values nested deeper than kMaxSaveNesting are refused before they are built.
DecodedStageData DecodeStageData(std::string_view bytes);

inline constexpr int kMaxSaveNesting = 16;

}  // namespace rb
