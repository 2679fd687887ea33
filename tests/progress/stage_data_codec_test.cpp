/*
 * Pins down how a StageData record is turned into JSON text and back, and what becomes of text
 * that is not a plain record. Most tests encode a record, change the text or its parsed document,
 * decode the result and look at three things: the record, the warnings and the error. Faults fall
 * into two groups: those that can be repaired give a record and a warning, the others give no
 * record and an error naming the place. The default StageData serves as the starting point and
 * often as the expected result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/stage_data_codec.hpp"

namespace rb {
namespace {

using nlohmann::ordered_json;

// The order is that of the text only because ordered_json keeps it; plain nlohmann::json would
// sort the keys by name and hide a change in the order of the fields.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// The encoding of a new record with one edit applied to its document.
template <class Edit>
std::string Edited(Edit edit) {
    // Starting from a valid encoding makes the edit the only fault in the text, so whatever the
    // decoder reports comes from it.
    ordered_json root = ordered_json::parse(EncodeStageData(StageData()));
    edit(root);
    return root.dump();
}

TEST(StageDataTest, NewRecordHasTenPlaceholderRowsAndFortyLockedLevels) {
    const StageData data;
    EXPECT_EQ(data.points, 0.0f);
    ASSERT_EQ(data.levels.size(), 40u);
    for (const Level& level : data.levels) EXPECT_EQ(level, Level(false, 0.0f));
    ASSERT_EQ(data.ranks.size(), 10u);
    for (const Rank& rank : data.ranks) EXPECT_EQ(rank, Rank("loading...", 0, -1, false));
}

TEST(StageDataTest, StagePointsAreTheSinglePrecisionSumInLevelOrder) {
    StageData data;
    // 2^24 + 1 rounds back to 2^24 in single precision, so the two ones after it are lost; a sum
    // in double precision or in another order would give 2^24 + 2.
    data.levels[0].points = 16777216.0f;
    // 16777216 + 1 is a tie between two floats and rounds to the even one, 16777216, and the same
    // happens again. Adding the ones first would give 2, and then 16777218, which a float can
    // hold.
    data.levels[1].points = 1.0f;
    data.levels[2].points = 1.0f;
    data.UpdateStagePoints();
    EXPECT_EQ(data.points, 16777216.0f);
}

TEST(StageDataCodecTest, FieldsAreWrittenByNameInDeclaredOrderWithTheirTypeNames) {
    StageData data;
    // This total does not match the levels, whose sum is 700. The encoder writes the field as it
    // stands; settling it against the levels is left to the decoder.
    data.points = 1350.0f;
    data.levels[0] = Level(true, 700.0f);
    const ordered_json root = ordered_json::parse(EncodeStageData(data));
    EXPECT_EQ(Keys(root), (std::vector<std::string>{"$type", "points", "levels", "ranks"}));
    EXPECT_EQ(root["$type"], "StageData");
    EXPECT_EQ(root["points"], 1350.0);
    ASSERT_EQ(root["levels"].size(), 40u);
    EXPECT_EQ(root["levels"][0].dump(), R"({"$type":"Level","isUnlocked":true,"points":700.0})");
    ASSERT_EQ(root["ranks"].size(), 10u);
    EXPECT_EQ(root["ranks"][9].dump(), R"({"$type":"Rank","userID":"loading...","score":0,"rank":-1,"isMe":false})");
}

TEST(StageDataCodecTest, EveryValueReadsBackExactly) {
    const std::vector<float> floats{0.1f,
                                    -0.0f,
                                    999.99994f,
                                    1000.0f,
                                    std::nextafter(1000.0f, 2000.0f),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::min(),
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::infinity(),
                                    std::bit_cast<float>(0x3eaaaaabu),
                                    std::bit_cast<float>(0x4479fff0u)};
    StageData data;
    // The eleven values fill levels 0 to 10 and the loop below fills the other 29. Alternating the
    // flag sends both of its values through the text as well.
    for (std::size_t i = 0; i < floats.size(); ++i) data.levels[i] = Level(i % 2 == 0, floats[i]);
    // Pseudo-random bit patterns: mantissas that need all nine significant digits.
    std::uint32_t bits = 0x12345678u;
    for (std::size_t i = floats.size(); i < data.levels.size(); ++i) {
        bits = bits * 1664525u + 1013904223u;
        // The mask clears the sign bit and the lowest bit of the exponent, so the exponent is
        // never all ones, which would mean infinity or NaN. For example 0x7fc00000, a NaN, becomes
        // 0x7f400000, a finite number.
        data.levels[i].points = std::bit_cast<float>(bits & 0x7f7fffffu);  // finite, positive
    }
    // This has to follow the last change to a level, or the decoder would find a wrong total and
    // warn. One level is infinite and none is NaN or minus infinity, so the total is infinity,
    // which still compares equal to itself.
    data.UpdateStagePoints();
    // The name needs more than 32 bytes in UTF-8 but has only 31 characters, so it also shows that
    // the cut at 32 does not count bytes. The extreme scores would lose digits if they passed
    // through a double.
    data.ranks[0] = Rank("Ünïcødé \"quoted\" \\ back\nslash\t🚀", std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), true);
    data.ranks[1] = Rank("", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::min(), false);

    const DecodedStageData decoded = DecodeStageData(EncodeStageData(data));
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_TRUE(decoded.warnings.empty());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(decoded.record->points), std::bit_cast<std::uint32_t>(data.points));
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        // Bits are compared because == takes -0.0 and 0.0 for equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(decoded.record->levels[i].points),
                  std::bit_cast<std::uint32_t>(data.levels[i].points))
            << "level " << i;
    }
    EXPECT_EQ(*decoded.record, data);
}

// Numbers no game writes are faults of the file, settled where it is read: a level holds no
// points below 0, and the stage's total is the sum of its levels', so a hand-edited total never
// reaches the leaderboard. Levels above a landing's maximum stay, for the check that keeps them off
// the leaderboard.
TEST(StageDataCodecTest, NumbersNoGameWritesAreSettledWhereTheyAreRead) {
    // A null `said` means the file must be accepted without a warning; any other text must be the
    // start of the one warning given.
    struct Case {
        const char* name;
        std::function<void(ordered_json&)> edit;
        float level3;      // the points of level 3 read back
        float total;       // the stage's points read back
        const char* said;  // the warning
    };
    // The total is set to what the levels add up to once they are settled, so that it causes no
    // second warning. With -5 the level becomes 0 and the total written is 700 + 0 = 700, which
    // matches.
    const auto level = [](double points) {
        return [points](ordered_json& r) {
            r["levels"][3]["points"] = points;
            r["points"] = 700.0 + std::max(points, 0.0);
        };
    };
    // JSON has no literal for infinity or NaN, and nlohmann's dump would write such a number as
    // null, so these values go in as text.
    const auto text = [](const char* points) {
        return [points](ordered_json& r) {
            r["levels"][3]["points"] = points;
            r["points"] = 700.0;
        };
    };
    const auto total = [](ordered_json value) { return [value](ordered_json& r) { r["points"] = value; }; };
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Level 0 always holds 700, so a total recomputed from the levels differs from one merely
    // reset to 0. In the last case the infinite level is kept and it is the written total of 700
    // that gives way, which is why the warning names /points and not the level.
    const Case cases[] = {
        {"negative level", level(-5.0), 0.0f, 700.0f, "/levels/3/points holds -5, which no landing scores"},
        {"minus infinity", text("-Infinity"), 0.0f, 700.0f, "/levels/3/points holds -inf"},
        {"level not a number", text("NaN"), 0.0f, 700.0f, "/levels/3/points holds nan"},
        {"total 3e38", total(3e38), 0.0f, 700.0f, "/points holds 3e+38, not the sum of the levels' points; it is 700"},
        {"total infinity", total("Infinity"), 0.0f, 700.0f, "/points holds inf"},
        {"total not a number", total("NaN"), 0.0f, 700.0f, "/points holds nan"},
        {"total 2^31", total(2147483648.0), 0.0f, 700.0f, "/points holds 2147483648"},
        {"level above a landing's maximum", level(3e38), 3e38f, 3e38f, nullptr},
        {"level infinity", text("Infinity"), kInf, kInf, "/points holds 700, not the sum"},
    };
    for (const Case& c : cases) {
        // The common values come first so that the case's own edit can overwrite the total.
        const DecodedStageData decoded = DecodeStageData(Edited([&](ordered_json& r) {
            r["levels"][0]["points"] = 700.0;
            r["points"] = 700.0;
            c.edit(r);
        }));
        ASSERT_TRUE(decoded.record) << c.name << ": " << decoded.error;
        EXPECT_EQ(decoded.record->levels[3].points, c.level3) << c.name;
        EXPECT_EQ(decoded.record->points, c.total) << c.name;
        if (c.said == nullptr) {
            // The message is built only when the check fails, that is, when there is a warning to
            // index.
            EXPECT_TRUE(decoded.warnings.empty()) << c.name << ": " << decoded.warnings[0];
        } else {
            ASSERT_EQ(decoded.warnings.size(), 1u) << c.name;
            // rfind from position 0 can match only at the start, so `said` may leave out the end
            // of the warning.
            EXPECT_EQ(decoded.warnings[0].rfind(c.said, 0), 0u) << c.name << ": " << decoded.warnings[0];
        }
    }
}

TEST(StageDataCodecTest, ALeaderboardNameLongerThanARowShowsIsCut) {
    const DecodedStageData decoded =
        DecodeStageData(Edited([](ordered_json& r) { r["ranks"][2]["userID"] = std::string(1 << 20, 'x'); }));
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(decoded.record->ranks[2].userID, std::string(32, 'x'));
    EXPECT_EQ(decoded.warnings, (std::vector<std::string>{"/ranks/2/userID has 1048576 characters; cut to 32"}));
}

TEST(StageDataCodecTest, ReadingStopsAtTheEndOfTheRecord) {
    StageData longer;
    // The long names serve only to make the older text longer than the newer one, so that a tail
    // of it remains.
    for (Rank& rank : longer.ranks) rank.userID = std::string(200, 'x');
    const std::string old = EncodeStageData(longer);
    StageData newer;
    newer.levels[3] = Level(true, 512.25f);
    newer.UpdateStagePoints();
    const std::string fresh = EncodeStageData(newer);
    // If the newer text were longer, the substr below would throw; with equal lengths no tail
    // would be left to test.
    ASSERT_LT(fresh.size(), old.size());

    // What writing the newer record in place over the older one leaves in the file.
    const DecodedStageData decoded = DecodeStageData(fresh + old.substr(fresh.size()));
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(*decoded.record, newer);
}

TEST(StageDataCodecTest, UnknownFieldsAreIgnored) {
    const DecodedStageData decoded = DecodeStageData(Edited([](ordered_json& root) {
        // One unknown field holds an object and sits at the top, the other is inside a level, so
        // ignoring them must work at both depths.
        root["note"] = {{"written by", "a later version"}};
        root["levels"][0]["stars"] = 3;
    }));
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(*decoded.record, StageData());
}

TEST(StageDataCodecTest, UnreadableBytesAreRefusedWithThePlaceAndTheProblem) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string error;  // a fragment of the expected error
    };
    // Syntax errors are placed by line and column, faults of content by the path of the value. The
    // number limits are tested just past the end: 9223372036854775808 is 2^63 and 2147483648 is
    // 2^31, each one above the largest value of its signed type. The text "700" is refused as
    // points although "Infinity" and "NaN" are read. The deeply nested text has no "$type" either,
    // yet the depth is what must be reported.
    const std::vector<Case> cases{
        {"empty", "", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {"garbage", "garbage", "line 1, column 1: syntax error while parsing value - invalid literal"},
        {"cut short", EncodeStageData(StageData()).substr(0, 300), "syntax error while parsing"},
        {"not an object", "[1, 2]", "/: expected a StageData object, found array"},
        {"no type name", Edited([](ordered_json& r) { r.erase("$type"); }),
         "/: expected \"$type\": \"StageData\", found no \"$type\""},
        {"wrong type name", Edited([](ordered_json& r) { r["$type"] = "Level"; }),
         "/: expected \"$type\": \"StageData\", found \"Level\""},
        {"missing field", Edited([](ordered_json& r) { r.erase("levels"); }), "/: the field \"levels\" is missing"},
        {"levels not a list", Edited([](ordered_json& r) { r["levels"] = 40; }),
         "/levels: expected a list, found number"},
        {"level of the wrong type", Edited([](ordered_json& r) { r["levels"][2]["$type"] = "Rank"; }),
         "/levels/2: expected \"$type\": \"Level\", found \"Rank\""},
        {"flag as text", Edited([](ordered_json& r) { r["levels"][7]["isUnlocked"] = "yes"; }),
         "/levels/7/isUnlocked: expected true or false, found \"yes\""},
        {"points as text", Edited([](ordered_json& r) { r["levels"][3]["points"] = "700"; }),
         "/levels/3/points: expected a number, found \"700\""},
        {"points beyond a float", Edited([](ordered_json& r) { r["points"] = 1e39; }),
         "/points: out of the range of a 32-bit float"},
        {"score with a fraction", Edited([](ordered_json& r) { r["ranks"][0]["score"] = 1.5; }),
         "/ranks/0/score: expected a whole number, found number"},
        {"score beyond 64 bits", Edited([](ordered_json& r) { r["ranks"][0]["score"] = 9223372036854775808u; }),
         "/ranks/0/score: out of the range of a 64-bit integer"},
        {"rank beyond 32 bits", Edited([](ordered_json& r) { r["ranks"][4]["rank"] = 2147483648; }),
         "/ranks/4/rank: out of the range of a 32-bit integer"},
        {"name not a text", Edited([](ordered_json& r) { r["ranks"][1]["userID"] = nullptr; }),
         "/ranks/1/userID: expected a text, found null"},
        {"deep nesting", "{\"levels\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "values are nested more than 16 deep"},
    };
    for (const Case& c : cases) {
        const DecodedStageData decoded = DecodeStageData(c.bytes);
        EXPECT_FALSE(decoded.record) << c.name;
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << c.name << ": " << decoded.error;
    }
}

TEST(StageDataCodecTest, ListsOfTheWrongLengthAreRepairedWithAWarning) {
    const DecodedStageData shortLists = DecodeStageData(Edited([](ordered_json& r) {
        r["points"] = 99.0;  // does not match the levels
        // Erasing from index 38 leaves levels 0 to 37, so two have to be added. The total of 99
        // then gives way to 300, the points of level 0.
        r["levels"].erase(r["levels"].begin() + 38, r["levels"].end());
        r["levels"][0]["points"] = 300.0;
        r["levels"][0]["isUnlocked"] = true;
        r["ranks"] = ordered_json::array();
    }));
    ASSERT_TRUE(shortLists.record) << shortLists.error;
    StageData expected;
    expected.levels[0] = Level(true, 300.0f);
    expected.points = 300.0f;
    EXPECT_EQ(*shortLists.record, expected);
    // The whole list is compared, so the order counts too: levels, then the total, then the
    // leaderboard rows.
    EXPECT_EQ(shortLists.warnings,
              (std::vector<std::string>{"has 38 levels instead of 40; added 2 locked levels",
                                        "/points holds 99, not the sum of the levels' points; it is 300 now",
                                        "has 0 leaderboard rows instead of 10; added 10 placeholder rows"}));

    const DecodedStageData longLists = DecodeStageData(Edited([](ordered_json& r) {
        ordered_json extra = r["levels"][0];
        extra["points"] = 1000.0;
        for (int i = 0; i < 5; ++i) r["levels"].push_back(extra);
        // 5000 is the true sum of all 45 levels in the file, five of them with 1000 points. It is
        // still replaced by 0, because the total is checked against the 40 levels that are kept.
        r["points"] = 5000.0;
        r["ranks"].push_back(r["ranks"][0]);
        r["ranks"].push_back(r["ranks"][0]);
    }));
    ASSERT_TRUE(longLists.record) << longLists.error;
    EXPECT_EQ(*longLists.record, StageData()) << "the dropped levels' points leave the total";
    EXPECT_EQ(longLists.warnings,
              (std::vector<std::string>{"has 45 levels instead of 40; dropped the last 5",
                                        "/points holds 5000, not the sum of the levels' points; it is 0 now",
                                        "has 12 leaderboard rows instead of 10; dropped the last 2"}));
}

TEST(StageDataCodecTest, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    StageData data;
    // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on it by default, so one
    // such name could stop a save. The encoder puts U+FFFD in its place, the three bytes EF BF BD
    // expected below; the original byte cannot be recovered. The space after \xff is needed, since
    // the "b" of "byte" would otherwise be read as another hex digit.
    data.ranks[0].userID = "bad \xff byte";
    const DecodedStageData decoded = DecodeStageData(EncodeStageData(data));
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(decoded.record->ranks[0].userID, "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace rb
