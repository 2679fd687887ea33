/*
 * Flies one level without a window and reports how it ended. Fly stores the level choice and loads
 * the game scene, then runs the headless loop one frame at a time; on each frame the Pilot sets
 * the keys from a parsed input script or hands over to the autopilot. After each frame Fly looks
 * at the rocket and stops at an outcome or at the time limit. ResultLine turns the result into one
 * line of JSON.
 */
#include "tools/flight_run.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "tools/autopilot.hpp"

namespace rb {

namespace {

// Headless frames of 1/60 s: dividing frame counts by this keeps whole seconds whole.
constexpr double kFramesPerSecond = 60.0;
// At most this many frames after the outcome for the answers of the online services.
constexpr int kSettleFrames = 60;

// The whole word has to be a number, so "1.5s" is refused. from_chars also accepts "inf" and
// "nan", which the finite check turns away.
bool ParseSeconds(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out) && out >= 0.0;
}

// Without a precision, to_chars writes the shortest text that reads back as the same value of that
// type, so a float is not stretched to a double's digits. Large round values may come out as
// 1e+05, which JSON accepts too.
template <class T>
std::string Shortest(T value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace

// Stops at the first bad line, with file name and line number in the error. A script of only blank
// lines and comments is valid and gives an empty list, which is not the same as nullopt.
std::optional<std::vector<InputSpan>> ParseInputScript(std::string_view text, const std::string& fileName,
                                                       std::string& error) {
    std::vector<InputSpan> spans;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto fail = [&](const std::string& problem) {
            error = fileName + ":" + std::to_string(number) + ": " + problem;
            return std::nullopt;
        };
        std::istringstream words(line);
        std::string from;
        std::string to;
        std::string keys;
        std::string extra;
        // The read is tested first because front() must not be called on the empty word of a blank
        // line.
        if (!(words >> from) || from.front() == '#') continue;
        if (!(words >> to >> keys) || (words >> extra)) return fail("expected \"FROM TO KEYS\", e.g. \"0 1.5 UL\"");
        InputSpan span;
        if (!ParseSeconds(from, span.from)) return fail("FROM must be seconds (0 or more), not \"" + from + "\"");
        if (!ParseSeconds(to, span.to)) return fail("TO must be seconds (0 or more), not \"" + to + "\"");
        if (span.to <= span.from) return fail("TO must be later than FROM");
        for (const char key : keys) {
            if (key == 'U') {
                span.up = true;
            } else if (key == 'L') {
                span.left = true;
            } else if (key == 'R') {
                span.right = true;
            } else {
                return fail(std::string("unknown key '") + key + "' (keys are U, L and R)");
            }
        }
        spans.push_back(span);
    }
    return spans;
}

void OpenLevel(Engine& engine, Stage stage, int level) {
    // The frame settings of the game's start-up, which a level opened directly does not pass.
    engine.time.vSyncCount = Constants::useVSync;
    engine.time.targetFrameRate = Constants::fps;
    engine.prefs.SetInt(Constants::PlayerPref_stage, static_cast<int>(stage));
    engine.prefs.SetInt(Constants::PlayerPref_level, level);
    engine.prefs.SetInt(Constants::PlayerPref_tutorial, 0);
    engine.prefs.Save();
    engine.LoadScene(Constants::Scene_Game);
}

Pilot::Pilot(const FlightRun& run) : run(run), autopilot(run.autopilot ? std::make_unique<Autopilot>() : nullptr) {}

// Defined here, where the full Autopilot type is known, as deleting it through a unique_ptr
// requires.
Pilot::~Pilot() = default;

void Pilot::Steer(double secondsSinceLoad, InputState& input) {
    if (autopilot) {
        autopilot->Drive();
        return;
    }
    bool up = false;
    bool left = false;
    bool right = false;
    for (const InputSpan& span : run.script) {
        // A span holds from FROM up to but not including TO. The small tolerance absorbs rounding
        // in the frame times: "0 1.5 U" presses frames 0 to 89 and releases at frame 90 even if
        // its time comes out just under 1.5.
        if (secondsSinceLoad + 1e-9 < span.from || secondsSinceLoad + 1e-9 >= span.to) continue;
        up = up || span.up;
        left = left || span.left;
        right = right || span.right;
    }
    // Sets all three keys on each call, so a key is released once no span covers it; overlapping
    // spans add up.
    input.SetKey(Key::Up, up);
    input.SetKey(Key::Left, left);
    input.SetKey(Key::Right, right);
}

FlightResult Fly(Engine& engine, const FlightRun& run) {
    OpenLevel(engine, run.stage, run.level);
    Pilot pilot(run);
    // The level loads in frame 0.
    HeadlessBackend backend([&](std::uint64_t frame, InputState& input) {
        pilot.Steer(static_cast<double>(frame) * HeadlessBackend::kFrameSeconds, input);
    });

    FlightResult result{run.stage, run.level};
    // Rounds a partial frame up, while the subtraction keeps rounding error from adding one: 10 s
    // is 600 frames, 10.01 s is 601.
    const auto frames = static_cast<std::uint64_t>(std::ceil(run.maxSeconds / HeadlessBackend::kFrameSeconds - 1e-9));
    for (std::uint64_t i = 0; i < frames; ++i) {
        RunLoop(engine, backend, 1);
        result.seconds = static_cast<double>(i + 1) / kFramesPerSecond;
        const Rocket* rocket = Rocket::Instance.Get();
        if (rocket == nullptr) break;  // the level brought no rocket: nothing can happen
        result.fuel = rocket->Fuel();
        // Disabled movement marks the end of the flight, and whether the rocket object is still
        // active tells a win from a loss. If the time runs out first, the outcome keeps its
        // initial value.
        if (!rocket->DisableMovement()) continue;
        result.outcome = rocket->Object().ActiveSelf() ? "won" : "lost";
        result.points = rocket->Points();
        break;
    }
    // What the outcome asked of the online services (the score post, the leaderboard fetch) is
    // answered in the next frames: let it arrive, as the game would while its panel is shown.
    for (int frame = 0; frame < kSettleFrames && !engine.mainLoop.Empty(); ++frame) RunLoop(engine, backend, 1);
    return result;
}

std::string ResultLine(const FlightResult& result) {
    return std::string("{\"stage\": \"") + StageDisplayName(result.stage) + "\", \"level\": " +
           std::to_string(result.level) + ", \"outcome\": \"" + result.outcome +
           "\", \"seconds\": " + Shortest(result.seconds) + ", \"fuel\": " + std::to_string(result.fuel) +
           ", \"points\": " + Shortest(result.points) + "}";
}

}  // namespace rb
