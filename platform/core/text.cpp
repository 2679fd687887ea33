/*
 * Counts, cuts and escapes outside text by walking it one UTF-8 sequence at a time. SequenceLength
 * decides whether a whole character starts at a position; where none does, the three public
 * functions move on by a single byte, so they pick up the next good character and come to an end
 * on any input. They differ in what a bad byte becomes: one more in the count, a replacement
 * character or an escape.
 */
#include "platform/core/text.hpp"

#include <cstdio>

namespace rb {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates, nothing
// above U+10FFFF), or 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned least = 0;  // the smallest code point this length may carry
    unsigned point = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        point = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        point = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return 0;
        // Each further byte adds six bits: 0xC3 0xA9 starts with 3 and gives 3 * 64 + 0x29 = 0xE9.
        point = (point << 6) | (byte & 0x3Fu);
    }
    // For example, 0xC0 0x80 decodes to 0, below the least of 0x80, and is refused as overlong.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

std::string Escaped(unsigned char byte) {
    switch (byte) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

}  // namespace

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const std::size_t length = SequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
    return count;
}

std::string CutText(std::string_view text, std::size_t maxCodePoints) {
    std::string out;
    for (std::size_t at = 0, count = 0; at < text.size() && count < maxCodePoints; ++count) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            // Each bad byte gets its own replacement and counts towards the limit; at three bytes
            // apiece the result can be longer than the input.
            out += kReplacement;
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

// maxBytes bounds the input that is read, not the output: an escaped byte takes up to four
// characters.
std::string Printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size() && at < maxBytes) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = SequenceLength(text, at);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            out += Escaped(byte);
            ++at;
            continue;
        }
        // A sequence that would run past the bound is cut whole.
        if (at + length > maxBytes) break;
        out.append(text.substr(at, length));
        at += length;
    }
    // For "abc" followed by a two-byte character and a maxBytes of 4, the loop stops at 3 and this
    // reports 2 more bytes.
    if (at < text.size()) out += "... (" + std::to_string(text.size() - at) + " more bytes)";
    return out;
}

}  // namespace rb
