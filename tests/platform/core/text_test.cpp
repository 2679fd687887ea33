/*
 * Covers turning arbitrary bytes into text fit to show: escaping for the log, cutting by length,
 * counting characters, and the log line built from such text. Printable keeps a bad byte visible
 * as an escape, while CutText replaces it, so the two give different output for the same input.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.hpp"
#include "platform/core/text.hpp"

namespace rb {
namespace {

TEST(Text, PrintableEscapesControlCharactersAndBytesThatAreNotUtf8) {
    // The overlong and surrogate cases have the shape of UTF-8 sequences but are invalid, so each
    // of their bytes is escaped separately. The nul case passes its length because the literal
    // would otherwise end at the zero byte.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text", "plain text"},
        {"line\nbreak\ttab\r", "line\\nbreak\\ttab\\r"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x9a\x80", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x9a\x80"},
        {"bad \xff\xfe end", "bad \\xff\\xfe end"},
        {"cut \xc3", "cut \\xc3"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"del \x7f", "del \\x7f"},
    };
    for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.in;
}

TEST(Text, PrintableCutsALongValueAndCountsTheRest) {
    EXPECT_EQ(Printable(std::string(1000, 'a'), 10), "aaaaaaaaaa... (990 more bytes)");
    // A character is never split: the euro sign (3 bytes) does not fit in the last 2 bytes.
    EXPECT_EQ(Printable("12345678\xe2\x82\xac", 10), "12345678... (3 more bytes)");
    // Text within the limit gets no count at the end.
    EXPECT_EQ(Printable("short", 10), "short");
}

TEST(Text, CutTextKeepsWholeCharactersAndMakesTheRestValid) {
    // The limit counts characters, not bytes: 2 keeps four bytes here.
    EXPECT_EQ(CutText("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(CutText("ab\xff", 10), "ab\xef\xbf\xbd") << "a stray byte becomes U+FFFD";
    EXPECT_EQ(CutText(std::string(100, 'x'), kMaxDisplayNameLength), std::string(kMaxDisplayNameLength, 'x'));
    // The stray byte counts as one, beside the two-byte letter and the x.
    EXPECT_EQ(CodePointCount("\xc3\xa9x\xff"), 3u);
}

// A value from a file may be a megabyte of anything: the log still gets one short line of text.
TEST(Text, EveryLogLineIsOneBoundedLineOfText) {
    LogCapture log;
    // The value alone is 1,048,576 bytes, with a line break and an escape sequence after it.
    Log::Error("refused \"" + std::string(1 << 20, 'x') + "\"\n[error] forged line\x1b[2J");
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_LT(line.size(), 4200u);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    EXPECT_NE(line.find("more bytes)"), std::string::npos) << line.substr(line.size() - 40);
}

}  // namespace
}  // namespace rb
