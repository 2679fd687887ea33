/*
 * Converts a flight to and from a compact byte string, and answers questions about a stored
 * flight. Encoding writes a header, then the steps as runs of equal keys, then the poses as 16-bit
 * numbers; decoding reads the same fields in the same order, so a change to one side needs the
 * same change on the other. The decoder checks each count before it reserves memory for it, and
 * gives up at the first problem with an error that names the byte. PoseAt interpolates between the
 * decoded poses.
 */
#include "flight/replay.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace rb {

namespace {

constexpr std::string_view kMagic = "RBRP";
constexpr std::size_t kMaxVersionBytes = 64;
// Pose coordinates are kept in 1/256 of a world unit, angles in 1/128 of a degree, as 16 bits.
constexpr float kPositionScale = 256.0f;
constexpr float kRotationScale = 128.0f;
// A run of steps is one byte: the flags in the low three bits and the length 1..31 above them;
// a length field of 0 means a longer run whose length follows as a variable-length number.
constexpr unsigned kRunBits = 3;
constexpr unsigned kLongestShortRun = 31;

std::uint8_t FlagsOf(const UserInput& input) {
    return static_cast<std::uint8_t>((input.up ? 1u : 0u) | (input.left ? 2u : 0u) | (input.right ? 4u : 0u));
}

// The initialiser follows the field order of UserInput, which is left, right, up, while the bits
// are up 1, left 2, right 4. Flags 5 therefore give right and up.
UserInput InputOf(unsigned flags) { return UserInput{(flags & 2u) != 0, (flags & 4u) != 0, (flags & 1u) != 0}; }

class Writer {
public:
    void Byte(unsigned value) { out.push_back(static_cast<char>(value & 0xffu)); }
    // Low byte first, by shifting and not by copying memory, so the file is the same whatever the
    // machine's byte order.
    void Word(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) Byte(value >> (8 * i));
    }
    void Long(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned>(value >> (8 * i)));
    }
    void Short(std::int16_t value) {
        const auto bits = static_cast<std::uint16_t>(value);
        Byte(bits);
        Byte(bits >> 8u);
    }
    // Seven bits per byte, lowest group first, with the top bit set while more follow. 300 becomes
    // 0xAC 0x02: 300 & 0x7f is 0x2C, plus 0x80, and 300 >> 7 is 2.
    void Varint(std::uint32_t value) {
        while (value >= 0x80u) {
            Byte((value & 0x7fu) | 0x80u);
            value >>= 7u;
        }
        Byte(value);
    }
    void Text(std::string_view text) { out.append(text); }
    std::string out;
};

// Walks over the bytes without copying them. It holds a view and two references, so the bytes, the
// file name and the error string must outlive it.
class Reader {
public:
    Reader(std::string_view bytes, const std::string& fileName, std::string& error)
        : bytes(bytes), fileName(fileName), error(error) {}

    // Names the byte where the last read began.
    bool Fail(const std::string& problem) {
        // The first problem stays; a later call cannot overwrite it. It returns false so that
        // callers can fail and return in one statement.
        if (error.empty()) error = fileName + ": byte " + std::to_string(mark) + ": " + problem;
        return false;
    }
    bool Take(std::size_t count, std::string_view& out, const char* what) {
        mark = at;
        // `at` never passes the size, so the subtraction cannot wrap, whereas `at + count` could
        // for a huge count.
        if (bytes.size() - at < count) return Fail(std::string("the file ends inside ") + what);
        out = bytes.substr(at, count);
        at += count;
        return true;
    }
    bool Byte(std::uint8_t& out, const char* what) {
        std::string_view b;
        if (!Take(1, b, what)) return false;
        out = static_cast<std::uint8_t>(b[0]);
        return true;
    }
    // Rebuilds the value from its low byte up, as Writer wrote it. The final cast brings back
    // negative numbers: bytes FF FF read as an int16_t give -1.
    template <class T>
    bool Number(T& out, const char* what) {
        std::string_view b;
        if (!Take(sizeof(T), b, what)) return false;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t{static_cast<std::uint8_t>(b[i])} << (8 * i);
        out = static_cast<T>(value);
        return true;
    }
    bool Varint(std::uint32_t& out, const char* what) {
        out = 0;
        for (unsigned shift = 0; shift < 32; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b, what)) return false;
            // Four bytes have supplied 28 bits, so the fifth may add just four more. This also
            // refuses a fifth byte with its continuation bit set, since that is at least 0x80.
            if (shift == 28 && b > 0x0fu) return Fail(std::string(what) + " is too large");
            out |= std::uint32_t{b & 0x7fu} << shift;
            if ((b & 0x80u) == 0) {
                // One way to write each number: no empty high groups.
                if (b == 0 && shift > 0) return Fail(std::string(what) + " has a needless zero byte");
                return true;
            }
        }
        return Fail(std::string(what) + " is too large");
    }
    bool AtEnd() {
        // Moves the mark past the last read, so that a following Fail names the first surplus
        // byte.
        mark = at;
        return at == bytes.size();
    }
    std::size_t Offset() const { return at; }

private:
    std::string_view bytes;
    const std::string& fileName;
    std::string& error;
    std::size_t at = 0;
    std::size_t mark = 0;
};

// Rounds to the nearest step and clamps to what 16 bits hold. At 256 steps per unit a coordinate
// of 200 would be 51200, so it is stored as 32767, just under 128 units.
std::int16_t Quantised(float value, float scale) {
    const float scaled = std::round(value * scale);
    // Written as a negation so that NaN, which fails any comparison, ends here too and never
    // reaches the integer cast.
    if (!(scaled > -32768.0f)) return -32768;
    if (scaled > 32767.0f) return 32767;
    return static_cast<std::int16_t>(scaled);
}

// Degrees in -180..180, so that a spinning rocket's angle fits its 16 bits.
float Wrapped(float degrees) {
    // A NaN angle would be quantised to -32768, which is beyond -180 degrees (-23040) and would
    // make the decoder refuse the whole replay.
    if (!std::isfinite(degrees)) return 0.0f;
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 630
    // leaves 270, which becomes -90.
    const float turned = std::fmod(degrees, 360.0f);
    if (turned > 180.0f) return turned - 360.0f;
    if (turned < -180.0f) return turned + 360.0f;
    return turned;
}

bool DecodeRuns(Reader& in, std::uint32_t stepCount, std::vector<UserInput>& steps) {
    steps.reserve(stepCount);
    // Three bits reach 7 at most, so 8 matches no run and the first one is accepted whatever its
    // keys.
    unsigned previous = 8;  // no flags before the first run
    while (steps.size() < stepCount) {
        // After a long run's length is read, the reader's mark is no longer at the head byte, so
        // the run's start is kept for the message.
        const std::size_t runAt = in.Offset();
        std::uint8_t head = 0;
        if (!in.Byte(head, "the steps")) return false;
        // The encoder extends a run as far as the keys stay equal, so two neighbours with the same
        // keys cannot come from it.
        if ((head & 7u) == previous) return in.Fail("a run with the same keys as the run before it");
        previous = head & 7u;
        std::uint32_t length = head >> kRunBits;
        if (length == 0) {
            if (!in.Varint(length, "a run's length")) return false;
            // Lengths up to 31 belong in the head byte. This refuses 0 as well, so each pass adds
            // at least one step and the loop ends.
            if (length <= kLongestShortRun) return in.Fail("a long run of " + std::to_string(length) + " steps");
        }
        // Checked before the insert, so a damaged length cannot grow the vector past the announced
        // step count.
        if (length > stepCount - steps.size()) {
            return in.Fail("the run at byte " + std::to_string(runAt) + " goes past the " + std::to_string(stepCount) +
                           " steps");
        }
        steps.insert(steps.end(), length, InputOf(head & 7u));
    }
    return true;
}

}  // namespace

std::string EncodeReplay(const Replay& replay) {
    Writer out;
    out.Text(kMagic);
    out.Byte(Replay::kFormatVersion);
    // A longer version is cut at 64 bytes, which keeps its length within one byte and within what
    // DecodeReplay accepts.
    const std::string_view version = std::string_view(replay.gameVersion).substr(0, kMaxVersionBytes);
    out.Byte(static_cast<unsigned>(version.size()));
    out.Text(version);
    out.Byte(static_cast<unsigned>(replay.stage));
    out.Byte(static_cast<unsigned>(replay.level));
    out.Byte(static_cast<unsigned>(std::clamp(replay.cameraZoom, 0, 255)));
    out.Long(replay.levelHash);
    out.Word(replay.seed);
    out.Byte(static_cast<unsigned>(replay.outcome));
    // The float's bits are stored as they are, so the points come back exactly, without rounding
    // through text.
    out.Word(std::bit_cast<std::uint32_t>(replay.points));
    out.Word(static_cast<std::uint32_t>(std::max(0, replay.fuel)));
    out.Word(static_cast<std::uint32_t>(replay.steps.size()));
    for (std::size_t at = 0; at < replay.steps.size();) {
        const std::uint8_t flags = FlagsOf(replay.steps[at]);
        std::size_t end = at + 1;
        while (end < replay.steps.size() && FlagsOf(replay.steps[end]) == flags) ++end;
        const auto length = static_cast<std::uint32_t>(end - at);
        if (length <= kLongestShortRun) {
            // Ten steps of the main engine alone give 1 | (10 << 3) = 0x51. Forty such steps do
            // not fit and become 0x01, then 0x28 as the separate length.
            out.Byte(flags | (length << kRunBits));
        } else {
            out.Byte(flags);
            out.Varint(length);
        }
        at = end;
    }
    out.Word(static_cast<std::uint32_t>(replay.poses.size()));
    for (const RocketPose& pose : replay.poses) {
        out.Short(Quantised(pose.x, kPositionScale));
        out.Short(Quantised(pose.y, kPositionScale));
        out.Short(Quantised(Wrapped(pose.rotation), kRotationScale));
    }
    return out.out;
}

std::optional<Replay> DecodeReplay(std::string_view bytes, const std::string& fileName, std::string& error) {
    // Fail writes into an empty string only, so text left from an earlier call would hide the
    // problem of this one.
    error.clear();
    Reader in(bytes, fileName, error);
    Replay replay;
    std::string_view magic;
    if (!in.Take(kMagic.size(), magic, "the mark \"RBRP\"")) return std::nullopt;
    if (magic != kMagic) {
        in.Fail("not a replay: it does not start with \"RBRP\"");
        return std::nullopt;
    }
    std::uint8_t format = 0;
    if (!in.Byte(format, "the format version")) return std::nullopt;
    if (format != Replay::kFormatVersion) {
        in.Fail("format version " + std::to_string(format) + ", this game reads version " +
                std::to_string(Replay::kFormatVersion));
        return std::nullopt;
    }
    std::uint8_t versionLength = 0;
    std::string_view version;
    if (!in.Byte(versionLength, "the game version") || !in.Take(versionLength, version, "the game version"))
        return std::nullopt;
    if (versionLength > kMaxVersionBytes ||
        !std::all_of(version.begin(), version.end(), [](char c) { return c > ' ' && c < 0x7f; })) {
        in.Fail("the game version is not a version");
        return std::nullopt;
    }
    replay.gameVersion = std::string(version);
    std::uint8_t stage = 0;
    std::uint8_t level = 0;
    std::uint8_t zoom = 0;
    std::uint8_t outcome = 0;
    std::uint32_t points = 0;
    std::uint32_t fuel = 0;
    std::uint32_t stepCount = 0;
    if (!in.Byte(stage, "the stage")) return std::nullopt;
    if (stage >= kStageCount) {
        in.Fail("stage " + std::to_string(stage) + " is none of 0..3");
        return std::nullopt;
    }
    if (!in.Byte(level, "the level")) return std::nullopt;
    if (level >= 40) {
        in.Fail("level " + std::to_string(level) + " is outside 0..39");
        return std::nullopt;
    }
    if (!in.Byte(zoom, "the camera zoom") || !in.Number(replay.levelHash, "the level hash") ||
        !in.Number(replay.seed, "the seed") || !in.Byte(outcome, "the outcome")) {
        return std::nullopt;
    }
    if (outcome > static_cast<std::uint8_t>(Replay::Outcome::lost)) {
        in.Fail("outcome " + std::to_string(outcome) + " is none of 0 (undecided), 1 (won) and 2 (lost)");
        return std::nullopt;
    }
    if (!in.Number(points, "the points")) return std::nullopt;
    replay.points = std::bit_cast<float>(points);
    // NaN fails both comparisons, so the negated form refuses it together with values out of
    // range.
    if (!(replay.points >= 0.0f && replay.points <= 1000.0f)) {
        in.Fail("the points are not 0..1000");
        return std::nullopt;
    }
    if (!in.Number(fuel, "the fuel")) return std::nullopt;
    if (fuel > 1'000'000u) {
        in.Fail("fuel " + std::to_string(fuel) + " is more than a rocket carries");
        return std::nullopt;
    }
    if (!in.Number(stepCount, "the step count")) return std::nullopt;
    // Must precede DecodeRuns, which reserves room for this many steps at once.
    if (stepCount > kMaxReplaySteps) {
        in.Fail(std::to_string(stepCount) + " steps are more than a day of flight");
        return std::nullopt;
    }
    replay.stage = static_cast<Stage>(stage);
    replay.level = level;
    replay.cameraZoom = zoom;
    replay.outcome = static_cast<Replay::Outcome>(outcome);
    replay.fuel = static_cast<int>(fuel);
    if (!DecodeRuns(in, stepCount, replay.steps)) return std::nullopt;
    std::uint32_t poseCount = 0;
    if (!in.Number(poseCount, "the pose count")) return std::nullopt;
    // Poses start at step 0, hence the extra one: 12 steps allow 12 / 6 + 1 = 3 poses, at steps 0,
    // 6 and 12. Fewer are accepted.
    if (poseCount > stepCount / Replay::kPoseEvery + 1) {
        in.Fail(std::to_string(poseCount) + " poses are more than " + std::to_string(stepCount) + " steps have");
        return std::nullopt;
    }
    replay.poses.reserve(poseCount);
    for (std::uint32_t i = 0; i < poseCount; ++i) {
        std::int16_t x = 0;
        std::int16_t y = 0;
        std::int16_t rotation = 0;
        if (!in.Number(x, "a pose") || !in.Number(y, "a pose") || !in.Number(rotation, "a pose")) return std::nullopt;
        // Both limits are in stored units, -23040 to 23040, and include the ends because Wrapped
        // can return exactly 180 or -180.
        if (rotation < -180 * kRotationScale || rotation > 180 * kRotationScale) {
            in.Fail("a pose's angle is outside -180..180 degrees");
            return std::nullopt;
        }
        replay.poses.push_back({x / kPositionScale, y / kPositionScale, rotation / kRotationScale});
    }
    if (!in.AtEnd()) {
        in.Fail("bytes follow the end of the replay");
        return std::nullopt;
    }
    return replay;
}

std::optional<RocketPose> Replay::PoseAt(double step) const {
    // The negated comparison turns away NaN as well as negative steps, before the cast to an
    // index.
    if (poses.empty() || !(step >= 0.0)) return std::nullopt;
    // Step 9 gives slot 1.5, which is halfway between poses 1 and 2.
    const double slot = step / kPoseEvery;
    const auto index = static_cast<std::size_t>(slot);
    if (index + 1 >= poses.size()) {
        // The last pose has no successor to blend with, so it answers for its own step exactly and
        // for nothing later.
        if (index + 1 == poses.size() && slot == static_cast<double>(index)) return poses.back();
        return std::nullopt;
    }
    const auto t = static_cast<float>(slot - static_cast<double>(index));
    const RocketPose& a = poses[index];
    const RocketPose& b = poses[index + 1];
    // The short way round between two angles.
    const float turn = Wrapped(b.rotation - a.rotation);
    // From 170 to -170 degrees the turn is +20, not -340. Three quarters of the way is 185, which
    // the outer Wrapped brings back to -175.
    return RocketPose{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, Wrapped(a.rotation + turn * t)};
}

std::uint64_t LevelFileHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise be
        // sign-extended and flip the hash's high bits too.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

const char* OutcomeName(Replay::Outcome outcome) {
    switch (outcome) {
        case Replay::Outcome::won: return "won";
        case Replay::Outcome::lost: return "lost";
        case Replay::Outcome::undecided: break;
    }
    return "undecided";
}

bool IsBetterLanding(const Replay& candidate, const std::optional<Replay>& best) {
    if (candidate.outcome != Replay::Outcome::won) return false;
    // Equal points do not replace the kept landing, while a kept flight that was not won gives way
    // to any win.
    return !best || best->outcome != Replay::Outcome::won || candidate.points > best->points;
}

}  // namespace rb
