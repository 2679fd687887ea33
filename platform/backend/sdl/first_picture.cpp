/*
 * Turns a picture's texts and tiles into lines of text and back, and keeps them in a file. Saving
 * encodes the picture and hands the bytes to the store; reading goes the other way and answers a
 * failure with an empty picture. Encoder and decoder share their limits, field order and escapes,
 * so a change to one must be made in the other. The encoder leaves out single entries that do not
 * fit, while the decoder refuses the whole input at its first bad line.
 */
#include "platform/backend/sdl/first_picture.hpp"

#include <charconv>
#include <cstddef>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"

namespace rb {

namespace {

// Bounds on what a start paints ahead, far above a real first picture (a few dozen texts, a few
// hundred tiles), so that a damaged file cannot hold up the start.
constexpr std::size_t kMaxLines = 16384;
// Bounds the whole encoded line without its line break: keyword, numbers and escapes count too.
constexpr std::size_t kMaxTextBytes = 4096;
constexpr int kMaxPixels = 16384;

// A text or a path on one line: backslashes and line breaks escaped.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Doubled, so that a backslash followed by the letter n in a text does not read back as a
        // line break.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Reads a line's fields one after another; the first problem found is kept.
class Fields {
public:
    explicit Fields(std::string_view line) : rest(line) {}

    // Returns a value even when the field is bad, so the caller must look at `problem` before it
    // uses what it read.
    int Number(const char* what, int low, int high) {
        const std::string_view field = Next();
        int value = 0;
        const auto [end, failed] = std::from_chars(field.data(), field.data() + field.size(), value);
        // Parsing stops at the first character that is no digit, so the end is compared as well:
        // "12px" yields 12 but is refused.
        if (problem.empty() && (failed != std::errc() || end != field.data() + field.size() || field.empty())) {
            problem = std::string(what) + " is not a whole number";
        } else if (problem.empty() && (value < low || value > high)) {
            problem = std::string(what) + " " + std::to_string(value) + " is not within " + std::to_string(low) + ".." +
                      std::to_string(high);
        }
        return value;
    }

    // The rest of the line, unescaped.
    std::string Words(const char* what) {
        std::string out;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] != '\\') {
                out += rest[i];
            } else if (i + 1 < rest.size() && (rest[i + 1] == '\\' || rest[i + 1] == 'n')) {
                // The increment steps over the escaped character, so the second of two backslashes
                // does not start an escape of its own.
                out += rest[++i] == 'n' ? '\n' : '\\';
            } else if (problem.empty()) {
                problem = std::string(what) + " has a stray backslash";
            }
        }
        if (problem.empty() && out.empty()) problem = std::string(what) + " is missing";
        return out;
    }

    std::string problem;

private:
    std::string_view Next() {
        // Fields are parted by exactly one space: two in a row give an empty field, which Number
        // refuses.
        const std::size_t space = rest.find(' ');
        const std::string_view field = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        return field;
    }
    // A view into the caller's line, which must outlive this object.
    std::string_view rest;
};

bool Within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

std::string EncodeFirstPicture(const FirstPicture& picture) {
    // Only lines that read back: what cannot is left out, painted as it is shown.
    std::vector<std::string> lines;
    for (const FirstPicture::Text& t : picture.texts) {
        // The same ranges as in DecodeFirstPicture: one entry outside them would cost the whole
        // file when it is read back.
        if (!Within(t.size, 1, kMaxPixels) || !Within(t.outline, 0, kMaxPixels) || !Within(t.align, 0, 2) ||
            t.text.empty())
            continue;
        // A bold text "Go" of size 24 with outline 2, alignment 1 and no shading becomes "text 24
        // 1 2 1 0 Go".
        lines.push_back("text " + std::to_string(t.size) + " " + (t.bold ? "1 " : "0 ") + std::to_string(t.outline) +
                        " " + std::to_string(t.align) + " " + (t.shaded ? "1 " : "0 ") + Escaped(t.text));
    }
    for (const FirstPicture::Tile& t : picture.tiles) {
        if (!Within(t.width, 1, kMaxPixels) || !Within(t.height, 1, kMaxPixels) || !Within(t.column, 0, kMaxPixels) ||
            !Within(t.row, 0, kMaxPixels) || t.picture.empty())
            continue;
        lines.push_back("tile " + std::to_string(t.width) + " " + std::to_string(t.height) + " " +
                        std::to_string(t.column) + " " + std::to_string(t.row) + " " + Escaped(t.picture));
    }
    std::string out;
    std::size_t kept = 0;
    for (const std::string& line : lines) {
        // A line that is too long is skipped without counting towards kMaxLines. Texts come first,
        // so tiles are the first to go when there are too many lines.
        if (line.size() > kMaxTextBytes || kept == kMaxLines) continue;
        out += line + "\n";
        ++kept;
    }
    return out;
}

std::optional<FirstPicture> DecodeFirstPicture(std::string_view bytes, std::string& error) {
    FirstPicture picture;
    std::size_t number = 0;
    // Empty input has no lines and gives an empty picture, which is also how an empty picture is
    // encoded.
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        ++number;
        const auto wrong = [&](const std::string& problem) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        };
        if (number > kMaxLines) return wrong("more than " + std::to_string(kMaxLines) + " lines");
        if (line.size() > kMaxTextBytes) return wrong("longer than " + std::to_string(kMaxTextBytes) + " bytes");
        // Every line ends in a line break, so a last line without one was cut short; its text
        // could otherwise pass for a shorter one.
        if (end == std::string_view::npos) return wrong("cut off before its end");
        // Both keywords take five bytes with their space. The minimum keeps substr from throwing
        // on a shorter line, which is then refused below.
        Fields fields(line.substr(std::min(line.size(), std::size_t{5})));
        if (line.starts_with("text ")) {
            FirstPicture::Text& t = picture.texts.emplace_back();
            t.size = fields.Number("the size", 1, kMaxPixels);
            t.bold = fields.Number("the weight", 0, 1) == 1;
            t.outline = fields.Number("the outline", 0, kMaxPixels);
            t.align = fields.Number("the alignment", 0, 2);
            t.shaded = fields.Number("the shading", 0, 1) == 1;
            t.text = fields.Words("the text");
        } else if (line.starts_with("tile ")) {
            FirstPicture::Tile& t = picture.tiles.emplace_back();
            t.width = fields.Number("the width", 1, kMaxPixels);
            t.height = fields.Number("the height", 1, kMaxPixels);
            t.column = fields.Number("the column", 0, kMaxPixels);
            t.row = fields.Number("the row", 0, kMaxPixels);
            t.picture = fields.Words("the picture");
        } else {
            return wrong("neither a text nor a tile");
        }
        // Checked once after all fields, as Fields keeps the first problem; the half-filled entry
        // goes away with the picture.
        if (!fields.problem.empty()) return wrong(fields.problem);
    }
    return picture;
}

FirstPicture ReadFirstPicture(const std::string& file) {
    const FileRead read = ReadRegularFile(file, kMaxStoreFileBytes);
    if (read.outcome == ReadOutcome::Missing) return {};
    // Holds the read's own message until DecodeFirstPicture replaces it, so the log line below
    // serves both kinds of failure. A missing file has already returned without a log line.
    std::string error = read.error;
    if (read.outcome == ReadOutcome::Read) {
        if (auto picture = DecodeFirstPicture(read.bytes, error)) return std::move(*picture);
    }
    Log::Error(file + ": " + error + "; the first picture is painted as it is shown");
    return {};
}

bool SaveFirstPicture(const std::string& file, const FirstPicture& picture) {
    const std::string error = WriteStoreFile(file, EncodeFirstPicture(picture));
    if (error.empty()) return true;
    Log::Error("cannot save " + file + ": " + error);
    return false;
}

}  // namespace rb
