#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/flight_run.hpp"
#include "content/content.hpp"
#include "content/levels.hpp"
#include "flight/flight_recorder.hpp"
#include "flight/rocket.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/storage/data_dir.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

TEST(InputScript, ReadsSpansAndSkipsCommentsAndBlankLines) {
    std::string error;
    const auto spans = ParseInputScript("# take off\n0 1.5 U\n\n1.5 2 UL\n  2.25 3 R  \n", "in.txt", error);
    ASSERT_TRUE(spans) << error;
    ASSERT_EQ(spans->size(), 3u);
    EXPECT_EQ((*spans)[1].from, 1.5);
    EXPECT_TRUE((*spans)[1].up && (*spans)[1].left && !(*spans)[1].right);
    EXPECT_EQ((*spans)[2].from, 2.25);
    EXPECT_TRUE((*spans)[2].right);
}

TEST(InputScript, AHashStartsACommentAnywhereInALine) {
    std::string error;
    const auto spans = ParseInputScript("0 1 U # lift off\n1 2 L# turn\n  # only a note\n", "in.txt", error);
    ASSERT_TRUE(spans) << error;
    ASSERT_EQ(spans->size(), 2u);
    EXPECT_TRUE((*spans)[0].up && !(*spans)[0].left);
    EXPECT_TRUE((*spans)[1].left && !(*spans)[1].up);
}

TEST(InputScript, AnyWhiteSpaceSeparatesWordsAndLinesMayEndInCarriageReturns) {
    std::string error;
    const auto spans = ParseInputScript("0\t1\tU\r\n\v\r\n 1 \f 2 L\r\n2 3 R", "in.txt", error);
    ASSERT_TRUE(spans) << error;
    ASSERT_EQ(spans->size(), 3u);
    EXPECT_TRUE((*spans)[0].up && (*spans)[0].to == 1.0);
    EXPECT_TRUE((*spans)[1].left && (*spans)[1].from == 1.0 && (*spans)[1].to == 2.0);
    EXPECT_TRUE((*spans)[2].right && (*spans)[2].to == 3.0);
}

TEST(InputScript, BadLinesSayWhereAndWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 1", "in.txt:1: expected \"FROM TO KEYS\", e.g. \"0 1.5 UL\""},
        {"0 1 U extra", "in.txt:1: expected \"FROM TO KEYS\", e.g. \"0 1.5 UL\""},
        {"0 1 U\nsoon 2 U", "in.txt:2: FROM must be seconds (0 or more), not \"soon\""},
        {"-1 2 U", "in.txt:1: FROM must be seconds (0 or more), not \"-1\""},
        {"0 nan U", "in.txt:1: TO must be seconds (0 or more), not \"nan\""},
        {"2 1 U", "in.txt:1: TO must be later than FROM"},
        {"0 1 UX", "in.txt:1: unknown key 'X' (keys are U, L and R)"},
        {"0 # 1 U", "in.txt:1: expected \"FROM TO KEYS\", e.g. \"0 1.5 UL\""},
        {"\n# note\n0 1 U\n\n1 2 U L", "in.txt:5: expected \"FROM TO KEYS\", e.g. \"0 1.5 UL\""},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseInputScript(text, "in.txt", error));
        EXPECT_EQ(error, message);
    }
}

TEST(InputScript, APilotHoldsTheKeysOfEverySpanItsTimeFallsIn) {
    std::string error;
    // Out of order and overlapping; the last span ends where the first begins.
    const auto script = ParseInputScript("2 3 L\n0 1 U\n0.5 2.5 R\n1 2 U\n", "in.txt", error);
    ASSERT_TRUE(script) << error;
    FlightRun run;
    run.script = *script;
    Pilot pilot(run);
    // Times as a window's scene clock gives them: after 2.75 s the level is loaded again.
    const std::pair<double, const char*> frames[] = {
        {0.0, "U"},  {0.5, "UR"}, {1.0, "UR"},  {1.99, "UR"}, {2.0, "RL"}, {2.5, "L"},
        {2.75, "L"}, {0.25, "U"}, {0.75, "UR"}, {2.25, "RL"}, {3.0, ""},   {100.0, ""},
    };
    for (const auto& [seconds, keys] : frames) {
        InputState input;
        pilot.Steer(seconds, input);
        std::string held;
        for (const auto& [key, name] : {std::pair{Action::MainEngine, 'U'}, std::pair{Action::RightThruster, 'R'},
                                        std::pair{Action::LeftThruster, 'L'}}) {
            if (input.scripted[static_cast<std::size_t>(key)]) held += name;
        }
        EXPECT_EQ(held, keys) << "at " << seconds << " s";
    }
}

TEST(FlightRun, TheResultIsOneJsonLine) {
    const FlightResult result{Stage::mars, 3, "won", 12.5, 640, 812.25f, ""};
    EXPECT_EQ(ResultLine(result),
              R"({"stage": "mars", "level": 3, "outcome": "won", "seconds": 12.5, "fuel": 640, "points": 812.25})");
}

TEST(FlightRun, AnErrorEndsTheLineAsAJsonString) {
    const FlightResult result{Stage::moon, 0, "undecided", 0.0, 0, 0.0f, "save file \"/tmp/\xff\" failed"};
    EXPECT_EQ(ResultLine(result), R"({"stage": "moon", "level": 0, "outcome": "undecided", "seconds": 0, "fuel": 0, )"
                                  "\"points\": 0, \"error\": \"save file \\\"/tmp/\xEF\xBF\xBD\\\" failed\"}")
        << "bytes that are not UTF-8 become U+FFFD";
}

// A flight that cannot happen says why instead of ending "undecided" as if it had been flown.
TEST(FlightRun, AFlightThatCannotBeFlownSaysWhy) {
    struct Case {
        Stage stage;
        double maxSeconds;
        const char* error;
    };
    const Case cases[] = {
        {Stage::space, 60.0, "space level 1 has no layout: only moon and mars have levels"},
        {Stage::saturn, 60.0, "saturn level 1 has no layout: only moon and mars have levels"},
        {Stage::moon, 3e18, "a flight must last from one frame (1/60 s) to 86400 s, not 3e+18 s"},
        {Stage::moon, 1e-12, "a flight must last from one frame (1/60 s) to 86400 s, not 1e-12 s"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::TestEngine engine(dir.Path());
        RegisterContent(*engine);
        FlightRun run;
        run.stage = c.stage;
        run.level = 1;
        run.autopilot = true;
        run.maxSeconds = c.maxSeconds;
        const FlightResult result = Fly(*engine, run);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.outcome, "undecided");
    }
}

// The landing saves the progress, and the leaderboard's answer a frame or two later saves its
// rows: the file writer puts both in one write of each file, and leaves the files that hold their
// bytes already. Counted by the renames over the files in the data directory from the first frame
// of the flight, after the start-up's writes.
TEST(FlightRun, ALandingWritesEachFileOnce) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    RegisterContent(*engine);
    FlightRun run;
    run.stage = Stage::moon;
    run.level = 0;
    run.autopilot = true;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const FlightResult result = Fly(*engine, run, [&](const Rocket&, double seconds) {
        if (seconds > 1.0 / 60.0) return;
        engine->files.Wait();
        inotify_add_watch(watch, dir.Path().c_str(), IN_MOVED_TO);
    });
    ASSERT_EQ(result.outcome, "won");
    std::map<std::string, int> written;
    alignas(inotify_event) char events[1 << 16];
    for (ssize_t n = 0; (n = read(watch, events, sizeof events)) > 0;) {
        for (const char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            ++written[event->name];
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    for (const char* file : {"Moon", "games_service.json"}) EXPECT_EQ(written[file], 1) << file;
    for (const char* file : {"Space", "Mars", "Saturn"}) EXPECT_EQ(written[file], 0) << file << " is unchanged";
}

// The tests that fly every shipped level fly only every eighth in the sanitizer build: the debug
// build flies them all, the level checker flies every level in the sanitizer build too, and the
// whole would cost the sanitizer run minutes.
constexpr int kSanitizedLevelStep =
#if defined(__has_feature)
    __has_feature(address_sanitizer) ? 8 : 1;
#else
    1;
#endif

// Every level of the stages that have levels, all forty: a missing or broken level file fails here.
// The flights are kept as replays; flown again from the file they give the same line.
TEST(FlightRun, TheAutopilotWinsEveryShippedLevelAndItsReplayFliesTheSame) {
    const auto fly = [](const std::filesystem::path& dataDir, Stage stage, int level, std::optional<Replay> replay) {
        test::TestEngine engine(dataDir);
        RegisterContent(*engine);
        FlightRun run;
        run.stage = stage;
        run.level = level;
        run.autopilot = !replay;
        run.replay = std::move(replay);
        return Fly(*engine, run);
    };
    int flown = 0;
    int index = 0;
    for (const Stage stage : {Stage::moon, Stage::mars}) {
        for (int level = 0; level < 40; ++level) {
            if (index++ % kSanitizedLevelStep != 0) continue;
            test::TempDir dir;
            const FlightResult result = fly(dir.Path(), stage, level, std::nullopt);
            const std::string line = ResultLine(result);
            EXPECT_EQ(result.outcome, "won") << line;
            EXPECT_GT(result.points, 0.0f) << line;
            std::string error;
            const auto replay = FlightRecorder::Load(FlightRecorder::LastPath(dir.Path()), CurrentLevelHash, error);
            ASSERT_TRUE(replay) << line << ": " << error;
            test::TempDir again;
            EXPECT_EQ(ResultLine(fly(again.Path(), stage, level, replay)), line);
            ++flown;
        }
    }
    EXPECT_GT(flown, 0);
    std::printf("replays of %d levels flew to the lines of their flights\n", flown);
}

// The first level forgives a person: a plain plan of four key spans (tilt right, burn, tilt back,
// brake) lands as written, with all its timings 0.1 s early or late, and with each press and
// release off by up to 0.1 s on its own.
TEST(FlightRun, MoonOneForgivesAPersonsTimings) {
    const std::vector<InputSpan> plan = {
        {0.6, 0.95, false, false, true}, {0.9, 2.3, true}, {2.4, 2.75, false, true}, {3.4, 4.1, true}};
    const auto shifted = [&plan](auto offset) {
        std::vector<InputSpan> keys = plan;
        for (InputSpan& span : keys) {
            span.from = std::max(0.0, span.from + offset());
            span.to = std::max(span.from, span.to + offset());
        }
        return keys;
    };
    std::vector<std::vector<InputSpan>> tries = {shifted([] { return 0.0; }), shifted([] { return -0.1; }),
                                                 shifted([] { return 0.1; })};
    // Drawn from mt19937's own numbers, the same with every standard library: up to 0.1 s either way.
    std::mt19937 draws(7);
    for (int i = 0; i < 8; ++i) {
        tries.push_back(shifted([&draws] { return (static_cast<double>(draws()) / 4294967295.0 - 0.5) * 0.2; }));
    }
    for (const std::vector<InputSpan>& keys : tries) {
        test::TempDir dir;
        test::TestEngine engine(dir.Path());
        RegisterContent(*engine);
        FlightRun run;
        run.script = keys;
        run.maxSeconds = 30.0;
        std::string spans;
        for (const InputSpan& span : keys) {
            spans.append(" ").append(std::to_string(span.from)).append("-").append(std::to_string(span.to));
        }
        EXPECT_EQ(Fly(*engine, run).outcome, "won") << spans;
    }
}

// What no one sees may be skipped: every shipped level, flown by the autopilot with and without the
// particles, flies the same to the bit: the same line, and every body (meteorites too) where it was.
TEST(FlightRun, SkippingCosmeticsChangesNoOutcome) {
    struct Ending {
        std::string line;
        std::vector<float> bodies;  // x, y and angle of each body of the world at the end
        bool operator==(const Ending&) const = default;
    };
    const auto fly = [](Stage stage, int level, bool cosmetics) {
        const test::TempDir dir;
        EngineConfig config{dir.Path()};
        config.cosmetics = cosmetics;
        Engine engine(config);
        RegisterContent(engine);
        FlightRun run;
        run.stage = stage;
        run.level = level;
        run.autopilot = true;
        // The first seconds hold the first thrusts and meteorites: a draw shared by particles and
        // gameplay shows in the bodies by then. The whole flights would cost the suite minutes.
        run.maxSeconds = 6.0;
        Ending ending{ResultLine(Fly(engine, run)), {}};
        for (const b2Body* b = engine.System<PhysicsWorld>().World().GetBodyList(); b != nullptr; b = b->GetNext()) {
            ending.bodies.insert(ending.bodies.end(), {b->GetPosition().x, b->GetPosition().y, b->GetAngle()});
        }
        return ending;
    };
    int flown = 0;
    int index = 0;
    for (const Stage stage : {Stage::moon, Stage::mars}) {
        for (int level = 0; level < 40; ++level) {
            if (index++ % kSanitizedLevelStep != 0) continue;
            if (!std::filesystem::exists(AssetDir() / LevelFileName(stage, level))) continue;
            const Ending without = fly(stage, level, false);
            const Ending with = fly(stage, level, true);
            EXPECT_EQ(without.line, with.line);
            EXPECT_TRUE(without == with) << "the bodies of " << with.line << " ended elsewhere";
            ++flown;
        }
    }
    EXPECT_GT(flown, 0);
}

}  // namespace
}  // namespace rb
