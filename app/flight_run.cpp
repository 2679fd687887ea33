/*
 * Flies one level on the headless backend and turns the outcome into a line of JSON. An input
 * script is parsed into timed key spans, and a Pilot plays them back frame by frame unless an
 * autopilot or a human-like pilot has the controls. Fly checks the frame budget, opens the level
 * through the preferences, then runs the main loop one frame at a time so that it can look at the
 * rocket in between. The same Pilot also steers another backend through PilotedBackend, by scene
 * time instead of frame number.
 */
#include "app/flight_run.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/autopilot.hpp"
#include "app/human_pilot.hpp"
#include "content/main_menu_scene.hpp"
#include "flight/flight_recorder.hpp"
#include "flight/rocket.hpp"
#include "foundation/constants.hpp"
#include "foundation/tutorial_mode.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/interruption.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/save_failures.hpp"

namespace rb {

namespace {

// Headless frames of 1/60 s: dividing frame counts by this keeps whole seconds whole.
constexpr double kFramesPerSecond = 60.0;
// At most this many frames after the outcome for the answers of the online services.
constexpr int kSettleFrames = 60;

// The whole word must be a number: "1.5s" stops at the s and is refused. std::from_chars also
// accepts "inf" and "nan", hence the finite check. `out` may have been written even when this
// returns false.
bool ParseSeconds(std::string_view word, double& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out) && out >= 0.0;
}

template <class T>
std::string Shortest(T value) {
    // The shortest form of a double that reads back unchanged takes at most 24 characters, so the
    // conversion cannot run out of room and its error code is not looked at.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Splits `line` at white space (as the C locale has it) into its first words, at most N; returns
// how many it found.
template <std::size_t N>
std::size_t SplitWords(std::string_view line, std::string_view (&words)[N]) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    std::size_t count = 0;
    for (std::size_t at = line.find_first_not_of(kSpace); at != std::string_view::npos && count < N;
         at = line.find_first_not_of(kSpace, at)) {
        // The last word may run to the end of the line, where find_first_of gives npos; min turns
        // that into the line's length.
        const std::size_t end = std::min(line.find_first_of(kSpace, at), line.size());
        words[count++] = line.substr(at, end - at);
        at = end;
    }
    return count;
}

// A JSON string; bytes that are not UTF-8 (a file name can hold any) become U+FFFD.
std::string ErrorText(const std::string& error) {
    return nlohmann::json(error).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Returns the spans in script order, or nothing at the first bad line, with `error` set to
// "file:line: problem". Blank lines and lines holding only a # comment are skipped but still
// counted, so the numbers match the file. An empty script gives an empty list, not an error.
std::optional<std::vector<InputSpan>> ParseInputScript(std::string_view text, const std::string& fileName,
                                                       std::string& error) {
    std::vector<InputSpan> spans;
    int number = 1;
    for (std::size_t start = 0; start < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // After a last line without a newline this is one past the text's size, which ends the
        // loop.
        start = end + 1;
        const auto fail = [&](const std::string& problem) {
            error = fileName + ":" + std::to_string(number) + ": " + problem;
            return std::nullopt;
        };
        // FROM, TO, KEYS and whatever follows them.
        std::string_view words[4];
        // There is room for a fourth word only to notice it: "0 1 U L" counts 4 and is refused
        // instead of losing the L.
        const std::size_t count = SplitWords(line.substr(0, line.find('#')), words);
        if (count == 0) continue;
        if (count != 3) return fail("expected \"FROM TO KEYS\", e.g. \"0 1.5 UL\"");
        InputSpan span;
        if (!ParseSeconds(words[0], span.from)) {
            return fail("FROM must be seconds (0 or more), not \"" + std::string(words[0]) + "\"");
        }
        if (!ParseSeconds(words[1], span.to)) {
            return fail("TO must be seconds (0 or more), not \"" + std::string(words[1]) + "\"");
        }
        // `to` itself is excluded from the span, so equal times would hold the keys for no time at
        // all.
        if (span.to <= span.from) return fail("TO must be later than FROM");
        for (const char key : words[2]) {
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
    // The start-up the menu scene would have run: the first run's preferences, frame pacing, and
    // the first levels unlocked once the game scene's progress store exists.
    AddStartup(engine.ActiveScene());
    TutorialMode::HoldBack();
    engine.prefs.SetInt(Constants::PlayerPref_stage, static_cast<int>(stage));
    engine.prefs.SetInt(Constants::PlayerPref_level, level);
    engine.prefs.Save();
    engine.LoadScene(Constants::Scene_Game);
}

// Unlike OpenLevel, this leaves the stored stage and level as they are.
void OpenTutorial(Engine& engine) {
    AddStartup(engine.ActiveScene());
    engine.prefs.SetInt(Constants::PlayerPref_tutorial, 1);
    engine.prefs.Save();
    engine.LoadScene(Constants::Scene_Game);
}

// byStart points into run.script, so the run must outlive the pilot and its script must not change
// meanwhile. Sorting by start time lets Steer move through the spans with one index.
Pilot::Pilot(const FlightRun& run)
    : autopilot(run.autopilot ? std::make_unique<Autopilot>() : nullptr),
      humanPilot(run.humanPilot ? std::make_unique<HumanPilot>(*run.humanPilot) : nullptr) {
    for (const InputSpan& span : run.script) byStart.push_back(&span);
    std::stable_sort(byStart.begin(), byStart.end(),
                     [](const InputSpan* a, const InputSpan* b) { return a->from < b->from; });
}

// Defined here, where Autopilot and HumanPilot are complete types, as their unique_ptrs need to
// delete them.
Pilot::~Pilot() = default;

void Pilot::Steer(double secondsSinceLoad, InputState& input) {
    if (autopilot) {
        autopilot->Drive();
        return;
    }
    if (humanPilot) {
        humanPilot->Drive(input);
        return;
    }
    // A span holds its keys from `from` (included) to `to` (excluded).
    const double now = secondsSinceLoad + 1e-9;
    // Time has gone back, as after a new load: the script starts over from its first span.
    if (now < sweptTo) {
        nextToBegin = 0;
        holding.clear();
    }
    sweptTo = now;
    while (nextToBegin < byStart.size() && byStart[nextToBegin]->from <= now) holding.push_back(byStart[nextToBegin++]);
    // Done after the new spans are added, so one that began and ended between two calls never
    // presses its keys: at 60 frames a second, 0.001 to 0.01 falls between the frames at 0 and
    // 0.0167 s.
    std::erase_if(holding, [now](const InputSpan* span) { return now >= span->to; });
    bool up = false;
    bool left = false;
    bool right = false;
    // Spans may overlap: a key stays down as long as one of them holds it, even when another ends.
    for (const InputSpan* span : holding) {
        up = up || span->up;
        left = left || span->left;
        right = right || span->right;
    }
    input.Script(Action::MainEngine, up);
    input.Script(Action::LeftThruster, left);
    input.Script(Action::RightThruster, right);
}

bool PilotedBackend::BeginFrame(Engine& engine) {
    if (!inner.BeginFrame(engine)) return false;
    pilot.Steer(engine.time.sceneTime, engine.input);
    return true;
}

// Rounds up to whole frames: 0.02 s is 1.2 frames and gives 2. The 1e-9 keeps a rounding error
// just above a whole number from adding a frame. Zero stands for a length that cannot be flown;
// the condition is written as a negated range so that NaN ends up there too.
std::uint64_t FlightFrames(double maxSeconds) {
    if (!(maxSeconds > 0.0 && maxSeconds <= kMaxFlightSeconds)) return 0;
    const double frames = std::ceil(maxSeconds / HeadlessBackend::kFrameSeconds - 1e-9);
    return frames > 0.0 ? static_cast<std::uint64_t>(frames) : 0;
}

namespace {

// Runs the frame that sets the level up and returns the first error it logged, if any. The
// lines still reach the log.
std::string SetUpLevel(Engine& engine, Backend& backend) {
    // The lines are taken out before the inner scope ends the capture, and written to the log only
    // after it.
    std::vector<LogLine> lines;
    {
        LogCapture setup;
        RunLoop(engine, backend, 1);
        lines = setup.Lines();
    }
    std::string firstError;
    for (const LogLine& line : lines) {
        Log::Write(line.level, line.text);
        if (line.level == LogLevel::Error && firstError.empty()) firstError = line.text;
    }
    return firstError;
}

std::string NoRocket(const FlightRun& run, const std::string& setupError) {
    const std::string level = std::string(StageDisplayName(run.stage)) + " level " + std::to_string(run.level);
    if (!setupError.empty()) return level + " could not be set up: " + setupError;
    if (!HasLevels(run.stage)) { return level + " has no layout: only moon and mars have levels"; }
    return level + " set up no rocket";
}

}  // namespace

FlightResult Fly(Engine& engine, const FlightRun& run, const FlightWatch& watch) {
    FlightResult result;
    result.stage = run.stage;
    result.level = run.level;
    // A replay sets the length by its steps and maxSeconds is ignored; an empty one still gets the
    // frame that loads the level.
    const std::uint64_t frames =
        run.replay ? std::max<std::uint64_t>(run.replay->steps.size(), 1) : FlightFrames(run.maxSeconds);
    if (frames == 0) {
        result.error = "a flight must last from one frame (1/60 s) to " + Shortest(kMaxFlightSeconds) + " s, not " +
                       Shortest(run.maxSeconds) + " s";
        return result;
    }
    // Counted before OpenLevel, which already saves preferences, so that only failures from here
    // on are blamed on this flight.
    const int failedSaves = SaveFailures::Count();
    if (run.replay) FlightRecorder::ReplayNext(*run.replay, FlightRecorder::Return::menu);
    OpenLevel(engine, run.stage, run.level);
    Pilot pilot(run);
    // The level loads in frame 0.
    HeadlessBackend backend([&](std::uint64_t frame, InputState& input) {
        pilot.Steer(static_cast<double>(frame) * HeadlessBackend::kFrameSeconds, input);
    });

    for (std::uint64_t i = 0; i < frames; ++i) {
        if (Interruption::Signal() != 0) {
            result.outcome = "interrupted";
            break;
        }
        std::string setupError;
        if (i == 0) {
            setupError = SetUpLevel(engine, backend);
        } else {
            RunLoop(engine, backend, 1);
        }
        // Frame i has just ended, so i + 1 have passed: i = 89 gives 90 / 60 = 1.5 s.
        result.seconds = static_cast<double>(i + 1) / kFramesPerSecond;
        const Rocket* rocket = Rocket::Instance.Get();
        if (rocket == nullptr) {
            // Nothing can happen without a rocket.
            result.error = NoRocket(run, setupError);
            break;
        }
        if (watch) watch(*rocket, result.seconds);
        // Updated every frame, so a flight that runs out of time still reports its last fuel;
        // points are filled in only with a win or a loss.
        result.fuel = rocket->Fuel();
        // Disabled movement marks the flight as decided; whether the rocket's object is still
        // active then tells a win from a loss.
        if (!rocket->DisableMovement()) continue;
        result.outcome = rocket->Object().ActiveSelf() ? "won" : "lost";
        result.points = rocket->Points();
        break;
    }
    // What the outcome asked of the online services (the score post, the leaderboard fetch) is
    // answered in the next frames: let it arrive, as the game would while its panel is shown.
    for (int frame = 0; frame < kSettleFrames && !engine.mainLoop.Empty(); ++frame) RunLoop(engine, backend, 1);
    // Waits for the file work before counting, so that a save failing late is still noticed. An
    // error found earlier takes precedence.
    engine.files.Wait();
    if (result.error.empty() && SaveFailures::Count() > failedSaves) result.error = SaveFailures::First();
    return result;
}

// Only the error text is escaped; the stage name and outcome go in as they are and must hold no
// quotes or backslashes. The "error" key is left out when there is none.
std::string ResultLine(const FlightResult& result) {
    return std::string("{\"stage\": \"") + StageDisplayName(result.stage) +
           "\", \"level\": " + std::to_string(result.level) + ", \"outcome\": \"" + result.outcome +
           "\", \"seconds\": " + Shortest(result.seconds) + ", \"fuel\": " + std::to_string(result.fuel) +
           ", \"points\": " + Shortest(result.points) +
           (result.error.empty() ? std::string() : ", \"error\": " + ErrorText(result.error)) + "}";
}

}  // namespace rb
