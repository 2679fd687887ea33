#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "app/flight_run.hpp"
#include "content/content.hpp"
#include "content/levels.hpp"
#include "flight/flight_recorder.hpp"
#include "flight/rocket.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/file_writer.hpp"
#include "platform/storage/save_failures.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/test_window.hpp"

namespace rb {
namespace {

// The first moon level with the main engine all the way: out of the view.
constexpr const char* kCrash = "0 60 U\n";

FlightResult FlyIn(const std::filesystem::path& dataDir, bool autopilot) {
    test::TestEngine engine(dataDir);
    RegisterContent(*engine);
    FlightRun run;
    run.stage = Stage::moon;
    run.level = 0;
    run.autopilot = autopilot;
    std::string error;
    if (!autopilot) run.script = *ParseInputScript(kCrash, "crash.txt", error);
    run.maxSeconds = 60.0;
    return Fly(*engine, run);
}

Replay Read(const std::filesystem::path& path) {
    std::string error;
    const auto replay = FlightRecorder::Load(path, CurrentLevelHash, error);
    EXPECT_TRUE(replay) << error;
    return replay.value_or(Replay{});
}

TEST(BestReplay, IsReplacedOnlyByABetterLanding) {
    const test::TempDir dir;
    const auto best = FlightRecorder::BestPath(dir.Path(), Stage::moon, 0);
    const auto last = FlightRecorder::LastPath(dir.Path());
    const FlightResult won = FlyIn(dir.Path(), true);
    ASSERT_EQ(won.outcome, "won");
    EXPECT_EQ(Read(best).points, won.points);
    EXPECT_EQ(test::ReadText(best), test::ReadText(last)) << "the won flight is both the last and the best";

    // A crash is the last flight, and leaves the best as it was.
    EXPECT_EQ(FlyIn(dir.Path(), false).outcome, "lost");
    EXPECT_EQ(Read(last).outcome, Replay::Outcome::lost);
    EXPECT_EQ(Read(best).outcome, Replay::Outcome::won);

    // A kept landing with more points stays; one with fewer is replaced.
    for (const float kept : {won.points + 1.0f, won.points - 1.0f}) {
        Replay stored = Read(best);
        stored.points = kept;
        test::WriteText(best, EncodeReplay(stored));
        EXPECT_EQ(FlyIn(dir.Path(), true).points, won.points);
        EXPECT_EQ(Read(best).points, kept < won.points ? won.points : kept) << kept;
    }

    // A best of another version of the game is no landing to beat: it is replaced.
    Replay older = Read(best);
    older.gameVersion = "0.0.1";
    test::WriteText(best, EncodeReplay(older));
    LogCapture log;
    FlyIn(dir.Path(), true);
    EXPECT_EQ(Read(best).points, won.points);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, best.string() + ": recorded by version 0.0.1 of the game"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the new landing replaces it"));
    EXPECT_TRUE(test::SetAsideCopies(best.parent_path(), best.filename().string()).empty());

    // A damaged one is set aside, as a damaged save file is, and the landing is kept in its place.
    test::WriteText(best, "RBRP damaged");
    log.Clear();
    FlyIn(dir.Path(), true);
    EXPECT_EQ(Read(best).points, won.points);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "replay " + best.string() +
                                                  " is unreadable: moon-0.replay: byte 4: format version 32, this "
                                                  "game reads version 1; moved aside to moon-0.replay.unreadable-"));
    const auto aside = test::SetAsideCopies(best.parent_path(), best.filename().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadText(aside[0]), "RBRP damaged");
}

// A replay holds at most a day of physics steps: a flight that long is kept and reads back; one
// step more is not written at all (the reader would refuse it) and says so as a failed save does,
// and the replay kept before stays.
TEST(KeptReplay, AFlightLongerThanAReplayHoldsIsNotWritten) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    engine->RegisterScene("Flight", [](Scene& scene) { scene.CreateObject("Tape").AddComponent<FlightRecorder>(); });
    const auto last = FlightRecorder::LastPath(dir.Path());
    const auto flyAndLose = [&engine](std::uint32_t steps) {
        engine->LoadScene("Flight");
        engine.Frames(1);
        FlightRecorder& tape = *FlightRecorder::Instance;
        for (std::uint32_t i = 0; i < steps; ++i) tape.Step(UserInput{false, false, true}, RocketPose{});
        tape.FlightDecided(Replay::Outcome::lost, 0.0f, 7);
        engine->files.Wait();
    };
    LogCapture log;
    flyAndLose(kMaxReplaySteps);
    std::string error;
    const auto kept = FlightRecorder::Load(
        last, [](Stage, int) { return std::uint64_t{0}; }, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->steps.size(), kMaxReplaySteps);
    EXPECT_EQ(SaveFailures::Count(), 0);

    const std::string before = test::ReadText(last);
    flyAndLose(kMaxReplaySteps + 1);
    EXPECT_EQ(test::ReadText(last), before);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "did not keep the flight as a replay: its 5184001 physics steps are "
                             "more than the 5184000 a replay holds"));
    EXPECT_EQ(SaveFailures::Count(), 1);
}

// Runs the executable, returning its status and what it printed.
std::pair<int, std::string> RunCommand(const std::string& executable, const std::string& args) {
    const test::TempDir dir;
    const auto out = dir.Path() / "out.txt";
    const std::string command = executable + " " + args + " >'" + out.string() + "' 2>&1";
    const int waited = std::system(command.c_str());
    return {WIFEXITED(waited) ? WEXITSTATUS(waited) : -1, test::ReadText(out)};
}

std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(HeadlessRunner, AReplayFliesToTheLineOfItsFlightInBothExecutables) {
    const test::TempDir data;
    const std::string dir = "--data-dir '" + data.Path().string() + "'";
    const auto [status, flight] =
        RunCommand(RETROBURN_HEADLESS_EXECUTABLE, "--headless " + dir + " --stage moon --level 0 --autopilot");
    ASSERT_EQ(status, 0) << flight;
    const std::string line = LastLine(flight);
    EXPECT_NE(line.find(R"("outcome": "won")"), std::string::npos) << line;
    const std::filesystem::path replay = data.Path() / "replays" / "moon-0.replay";
    const std::string args = dir + " --replay '" + replay.string() + "'";
    for (const std::string& executable :
         {std::string(RETROBURN_EXECUTABLE) + " --headless", std::string(RETROBURN_HEADLESS_EXECUTABLE)}) {
        const auto [again, output] = RunCommand(executable, args);
        EXPECT_EQ(again, 0) << output;
        EXPECT_EQ(LastLine(output), line) << executable;
    }
}

// Another version, another build, another level file or damage: refused with a line that says
// why, status 2.
TEST(HeadlessRunner, AReplayTheGameCannotFlyIsRefused) {
    const test::TempDir data;
    Replay replay;
    replay.gameVersion = GameBuild();
    replay.stage = Stage::moon;
    replay.level = 0;
    replay.levelHash = CurrentLevelHash(Stage::moon, 0);
    replay.steps.resize(10);
    ASSERT_NE(replay.levelHash, 0u);
    Replay older = replay;
    older.gameVersion = "0.0.1";
    Replay otherBuild = replay;
    otherBuild.gameVersion = RETROBURN_VERSION "+000000000000";
    Replay otherLevel = replay;
    otherLevel.levelHash ^= 1;
    const auto file = data.Path() / "r.replay";
    const std::string version = RETROBURN_VERSION;
    const std::pair<std::string, std::string> cases[] = {
        {EncodeReplay(older), "recorded by version 0.0.1 of the game, this is version " + version},
        {EncodeReplay(otherBuild), "recorded by another build of the game (" + version + "+000000000000, this is " +
                                       std::string(GameBuild()) + "): its steps would not fly the same here"},
        {EncodeReplay(otherLevel), "recorded on another file of moon level 0 than the one the game has now"},
        {EncodeReplay(replay).substr(0, 43), "byte 40: the file ends inside the points"},
    };
    for (const auto& [bytes, why] : cases) {
        test::WriteText(file, bytes);
        for (const std::string& executable :
             {std::string(RETROBURN_EXECUTABLE) + " --headless", std::string(RETROBURN_HEADLESS_EXECUTABLE)}) {
            const auto [status, output] =
                RunCommand(executable, "--data-dir '" + data.Path().string() + "' --replay '" + file.string() + "'");
            EXPECT_EQ(status, 2) << output;
            EXPECT_EQ(output, "retroburn: " + file.string() + ": " + why + "\n");
        }
    }
    const auto [status, output] =
        RunCommand(RETROBURN_HEADLESS_EXECUTABLE, "--replay '" + (data.Path() / "no").string() + "'");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(output, "retroburn: " + (data.Path() / "no").string() + ": no such file\n");
}

// A landing flown by the autopilot through the window's own frame loop (SDL drawing into memory)
// in pictures of uneven length leaves a replay that the headless runner flies to the same line.
TEST(WindowFlight, AFlightOfUnevenPicturesReFliesHeadlessToTheSameLine) {
    const test::TempDir data;
    FlightResult flown;
    flown.level = 1;
    // Pictures of 1 to 70 ms that wake up to 1.3 ms late: they run one to five frames each.
    test::SteppedClock clock({2000, 9000, 31000, 4000, 70000, 1000, 18000, 45000, 16000}, {0, 1300, 200, 700});
    {
        test::TestEngine engine(data.Path());
        RegisterContent(*engine);
        std::string error;
        const auto window = test::OpenTestWindow(clock, error);
        ASSERT_TRUE(window) << error;
        FlightRun run;
        run.level = flown.level;
        run.autopilot = true;
        Pilot pilot(run);
        PilotedBackend piloted(*window, pilot);
        OpenLevel(*engine, run.stage, run.level);
        for (std::uint64_t frame = 1; frame <= FlightFrames(60.0); ++frame) {
            RunLoop(*engine, piloted, 1);
            const Rocket* rocket = Rocket::Instance.Get();
            ASSERT_NE(rocket, nullptr);
            if (!rocket->DisableMovement()) continue;
            flown.outcome = rocket->Object().ActiveSelf() ? "won" : "lost";
            flown.seconds = static_cast<double>(frame) / 60.0;  // frames of 1/60 s, as the runner counts
            flown.fuel = rocket->Fuel();
            flown.points = rocket->Points();
            break;
        }
        engine->files.Wait();
    }
    ASSERT_EQ(flown.outcome, "won");
    EXPECT_LT(clock.Pictures(), static_cast<int>(flown.seconds * 60.0 * 0.8)) << "many pictures ran several frames";
    const test::TempDir elsewhere;
    const auto [status, output] =
        RunCommand(RETROBURN_HEADLESS_EXECUTABLE, "--data-dir '" + elsewhere.Path().string() + "' --replay '" +
                                                      FlightRecorder::LastPath(data.Path()).string() + "'");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(LastLine(output), ResultLine(flown));
}

}  // namespace
}  // namespace rb
