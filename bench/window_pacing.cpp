// The game's window as a whole process, against a bare SDL window (bench/floors/bare_window.cpp)
// doing the least a window does, in the same run:
// Arguments 0 and 1: the renderer the game picks, SDL's software renderer.
// - StartUp: from the start to the first menu frame presented, as its line in the game's
//   --frame-times file comes out (the quit after it is counted apart); the bare window opens sound
//   too and presents one frame. Sound goes to SDL's disk driver for both, so both open a device on
//   any machine.
// - MenuCpu: the processor time of a frame of the main menu, against the menu's floor
//   (bench/floors/menu_window.cpp): a plain SDL program in the same window drawing the menu's own
//   draw lists, paced the same way (60 a second on absolute deadlines). Each: the processor time
//   of a run of 600 frames less that of a run of 120, over the 480 frames between.
// - WindowedFlight: 60 s of the autopilot flying moon level 1 (it lands at about 22 s, then the
//   win panel shows), with the game's frame times: the interval between frames at the 99th
//   percentile, the longest work of a frame after the first and the frames after the first with
//   more than 20 ms of work, against the same of the flight's floor run right after it
//   (bench/floors/flight_window.cpp: a plain SDL program drawing the same flight's 3600 draw lists,
//   so long frames that both show are the machine's, not the game's). Once with SDL's software
//   renderer, once with the renderer the game picks.
// Needs a display (Xvfb):
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_window_pacing
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/bench_support.hpp"

namespace {

using namespace rb;

constexpr int kFlightFrames = 3600;
constexpr int kLongMenu = 600;
constexpr int kShortMenu = 120;

void UseRenderer(bool software) {
    if (software) {
        setenv("SDL_RENDER_DRIVER", "software", 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
}

std::string RendererLabel(bool software) { return software ? "software renderer" : "the game's renderer"; }

std::vector<std::string> Game(const bench::TempFolder& data, std::vector<std::string> more) {
    std::vector<std::string> args{RETROBURN_EXECUTABLE, "--data-dir", data.Path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> Bare(int frames, std::vector<std::string> more) {
    std::vector<std::string> args{RETROBURN_BARE_WINDOW, std::to_string(frames)};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

bool Ran(benchmark::State& state, const std::vector<bench::ProcessRun>& runs) {
    for (const bench::ProcessRun& run : runs) {
        if (run.status == 0) continue;
        state.SkipWithError("the game or its floor failed; run it under xvfb-run -a");
        return false;
    }
    return true;
}

// Runs `args` until it exits, timing its first frame by the line it writes for it to its
// --frame-times file, the report pipe.
bench::ProcessRun RunToFirstFrame(std::vector<std::string> args) {
    args.insert(args.end(), {"--frame-times", bench::kReportPath});
    return bench::RunProcesses({{args, {}, true}}).front();
}

void BM_StartUp(benchmark::State& state) {
    UseRenderer(state.range(0) == 1);
    const bench::TempFolder data;
    const std::vector<std::string> game = Game(data, {"--frames", "1"});
    const std::vector<std::string> bare = Bare(1, {"--sound"});
    // The first start writes the first-run preferences: not what a start costs afterwards.
    if (!Ran(state, {bench::RunProcess(game)})) return;
    std::vector<double> gameMs;
    std::vector<double> bareMs;
    std::vector<double> gameWholeMs;
    std::vector<double> bareWholeMs;
    for (auto _ : state) {
        const bench::ProcessRun started = RunToFirstFrame(game);
        const bench::ProcessRun bareRun = RunToFirstFrame(bare);
        if (!Ran(state, {started, bareRun})) return;
        if (started.firstLine == 0.0 || bareRun.firstLine == 0.0) {
            state.SkipWithError("the game or the bare window wrote no line for its first frame");
            return;
        }
        gameMs.push_back(started.firstLine * 1000.0);
        bareMs.push_back(bareRun.firstLine * 1000.0);
        gameWholeMs.push_back(started.seconds * 1000.0);
        bareWholeMs.push_back(bareRun.seconds * 1000.0);
    }
    const double measured = bench::Median(gameMs);
    const double floor = bench::Median(bareMs);
    state.counters["startup_ms"] = measured;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = floor > 0.0 ? measured / floor : 0.0;
    // With the quit after the frame: closing the sound and the window, much the same for both.
    state.counters["whole_ms"] = bench::Median(gameWholeMs);
    state.counters["floor_whole_ms"] = bench::Median(bareWholeMs);
    state.SetLabel(RendererLabel(state.range(0) == 1));
}

std::vector<std::string> MenuFloor(const bench::TempFolder& data, int frames) {
    return {RETROBURN_MENU_WINDOW, std::to_string(frames), "--sound", "--data-dir", data.Path().string()};
}

void BM_MenuCpu(benchmark::State& state) {
    UseRenderer(state.range(0) == 1);
    const bench::TempFolder data;
    const bench::TempFolder floorData;
    // The first start writes the first-run preferences, for the floor's menu too.
    if (!Ran(state, {bench::RunProcess(Game(data, {"--frames", "1"})), bench::RunProcess(MenuFloor(floorData, 1))}))
        return;
    std::vector<double> gameMs;
    std::vector<double> floorMs;
    for (auto _ : state) {
        const std::vector<bench::ProcessRun> runs = bench::RunProcesses(
            {{Game(data, {"--frames", std::to_string(kLongMenu)}), {}}, {MenuFloor(floorData, kLongMenu), {}}});
        const std::vector<bench::ProcessRun> shortRuns = bench::RunProcesses(
            {{Game(data, {"--frames", std::to_string(kShortMenu)}), {}}, {MenuFloor(floorData, kShortMenu), {}}});
        if (!Ran(state, runs) || !Ran(state, shortRuns)) return;
        constexpr double kFrames = kLongMenu - kShortMenu;
        gameMs.push_back((runs[0].cpuSeconds - shortRuns[0].cpuSeconds) * 1000.0 / kFrames);
        floorMs.push_back((runs[1].cpuSeconds - shortRuns[1].cpuSeconds) * 1000.0 / kFrames);
    }
    const double measured = bench::Median(gameMs);
    const double floor = bench::Median(floorMs);
    state.counters["cpu_ms"] = measured;
    state.counters["floor_cpu_ms"] = floor;
    state.counters["ratio"] = floor > 0.0 ? measured / floor : 0.0;
    state.SetLabel(RendererLabel(state.range(0) == 1));
}

std::vector<std::string> FlightFloor(const bench::TempFolder& data, int frames, const std::filesystem::path& times) {
    return {RETROBURN_FLIGHT_WINDOW, std::to_string(frames), "--sound",     "--data-dir",
            data.Path().string(),    "--frame-times",        times.string()};
}

struct Pacing {
    double intervalP99 = 0.0;  // ms
    double longestWork = 0.0;  // ms, after the first frame
    int over20 = 0;            // frames after the first with more than 20 ms of work
};

// Reads a frame-times file ("frame work_ms interval_ms" lines).
Pacing ReadPacing(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<double> intervals;
    Pacing pacing;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int frame = 0;
        double work = 0.0;
        double interval = 0.0;
        if (!(fields >> frame >> work >> interval) || frame == 1) continue;
        intervals.push_back(interval);
        pacing.longestWork = std::max(pacing.longestWork, work);
        pacing.over20 += work > 20.0 ? 1 : 0;
    }
    if (intervals.empty()) return pacing;
    std::sort(intervals.begin(), intervals.end());
    pacing.intervalP99 = intervals[(intervals.size() * 99 + 99) / 100 - 1];
    return pacing;
}

void BM_WindowedFlight(benchmark::State& state, bool software) {
    UseRenderer(software);
    std::vector<double> p99;
    std::vector<double> floorP99;
    std::vector<double> longest;
    std::vector<double> floorLongest;
    std::vector<double> over20;
    std::vector<double> floorOver20;
    for (auto _ : state) {
        const bench::TempFolder data;
        const bench::TempFolder floorData;
        const std::filesystem::path gameTimes = data.Path() / "game-times.txt";
        const std::filesystem::path floorTimes = floorData.Path() / "floor-times.txt";
        // One after the other: side by side on the same cores, each would wake late whenever the
        // other's pictures kept them busy, which neither shows alone.
        const bench::ProcessRun flown =
            bench::RunProcess(Game(data, {"--stage", "moon", "--level", "0", "--autopilot", "--frames",
                                          std::to_string(kFlightFrames), "--frame-times", gameTimes.string()}));
        const bench::ProcessRun plainRun = bench::RunProcess(FlightFloor(floorData, kFlightFrames, floorTimes));
        if (!Ran(state, {flown, plainRun})) return;
        const Pacing game = ReadPacing(gameTimes);
        const Pacing plain = ReadPacing(floorTimes);
        p99.push_back(game.intervalP99);
        floorP99.push_back(plain.intervalP99);
        longest.push_back(game.longestWork);
        floorLongest.push_back(plain.longestWork);
        over20.push_back(game.over20);
        floorOver20.push_back(plain.over20);
    }
    state.counters["interval_p99_ms"] = bench::Median(p99);
    state.counters["floor_interval_p99_ms"] = bench::Median(floorP99);
    state.counters["longest_work_ms"] = bench::Median(longest);
    state.counters["floor_longest_work_ms"] = bench::Median(floorLongest);
    state.counters["frames_over_20ms"] = bench::Median(over20);
    state.counters["floor_frames_over_20ms"] = bench::Median(floorOver20);
    state.SetLabel(RendererLabel(software));
}

void BM_WindowedFlightSoftware(benchmark::State& state) { BM_WindowedFlight(state, true); }
void BM_WindowedFlightGamePick(benchmark::State& state) { BM_WindowedFlight(state, false); }

BENCHMARK(BM_StartUp)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_MenuCpu)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_WindowedFlightSoftware)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_WindowedFlightGamePick)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace
