/*
 * Checks both directions of the par value text: damaged input must be refused with an exact
 * message, and written values must survive being read again. ParseParValues gives an empty result
 * on failure and puts the reason into the error string passed to it.
 */
#include <gtest/gtest.h>

#include "foundation/par_values.hpp"

namespace rb {
namespace {

TEST(ParValues, DamagedFilesNameThePlaceAndTheProblem) {
    // A message is built from the file name passed in, the path to the faulty field, the rule and
    // the value found. Limits are tried just outside: level 40 against 39, points 1000.5 against
    // 1000.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "par.json: not valid JSON"},
        {"[]", "par.json: the file: must be an object with the array \"levels\""},
        {R"({"levels": [3]})", "par.json: levels[0]: must be an object"},
        {R"({"levels": [{"stage": "venus", "level": 0, "seconds": 1, "fuel": 1, "points": 1}]})",
         "par.json: levels[0].stage: must be \"moon\" or \"mars\", not \"venus\""},
        {R"({"levels": [{"stage": "moon", "level": 40, "seconds": 1, "fuel": 1, "points": 1}]})",
         "par.json: levels[0].level: must be a whole number from 0 to 39, not 40"},
        {R"({"levels": [{"stage": "moon", "level": 0, "seconds": -1, "fuel": 1, "points": 1}]})",
         "par.json: levels[0].seconds: must be a number, 0 or more, not -1"},
        {R"({"levels": [{"stage": "moon", "level": 0, "seconds": 1, "fuel": 2.5, "points": 1}]})",
         "par.json: levels[0].fuel: must be a whole number from 0 to 1000000, not 2.5"},
        {R"({"levels": [{"stage": "mars", "level": 0, "seconds": 1, "fuel": 1, "points": 1000.5}]})",
         "par.json: levels[0].points: must be at most 1000, not 1000.5"},
        {R"({"levels": [{"stage": "saturn", "level": 0, "seconds": 1, "fuel": 1, "points": 1}]})",
         "par.json: levels[0].stage: must be \"moon\" or \"mars\", not \"saturn\""},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseParValues(text, "par.json", error)) << text;
        EXPECT_EQ(error, message);
    }
}

// What the checker writes, the game and the checker read back the same.
TEST(ParValues, TheWrittenTextReadsBack) {
    // The second value sits on the edges that must still be accepted: level 39, fuel 0 and 1000
    // points.
    const std::vector<ParValue> values{{Stage::moon, 0, 21.78, 474, 537.23}, {Stage::mars, 39, 31.5, 0, 1000.0}};
    std::string error;
    const auto read = ParseParValues(ParValuesText(values), "par.json", error);
    // Stops here on failure, because the lines below dereference the result.
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[1].stage, Stage::mars);
    EXPECT_EQ((*read)[1].level, 39);
    EXPECT_DOUBLE_EQ((*read)[0].seconds, 21.78);
    EXPECT_EQ((*read)[0].fuel, 474);
    EXPECT_DOUBLE_EQ((*read)[1].points, 1000.0);
}

}  // namespace
}  // namespace rb
