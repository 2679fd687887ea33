// A 60 s headless flight as a whole process, against its floor: a process that builds the same
// level, copies its bodies into a bare Box2D world and steps that 3600 times, raining the level's
// meteorites the plainest way. The flight is the busiest shipped level flown by a script that keeps
// the main engine firing in short bursts (the rocket hovers, trailing exhaust, for the whole minute).
// Prints the median wall time of each and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/bench_support.hpp"
#include "content/content.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "app/flight_run.hpp"

namespace {

using namespace rb;

constexpr const char* kFloorFlag = "--bare-world";
constexpr int kSteps = 3600;

// Two frames of thrust in every six: about as much as the mars gravity takes away.
constexpr int kBurstFrames = 2;
constexpr int kBurstPeriod = 6;

void WriteHoverScript(const std::filesystem::path& path) {
    std::ofstream out(path);
    for (int burst = 0; burst * kBurstPeriod < kSteps; ++burst) {
        const double from = burst * kBurstPeriod / 60.0;
        out << from << ' ' << from + kBurstFrames / 60.0 << " U\n";
    }
}

int RunFloor(Stage stage, int level, const std::string& dataDir) {
    const LogCapture quiet;
    Engine engine({dataDir});
    RegisterContent(engine);
    OpenLevel(engine, stage, level);
    HeadlessBackend backend;
    // The shower's first meteorite falls in the second frame.
    RunLoop(engine, backend, 2);
    bench::BareLevel bare = bench::BuildBareLevel(engine);
    for (int i = 0; i < kSteps; ++i) bare.Step(i % kBurstPeriod < kBurstFrames);
    return 0;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_HeadlessFlight(benchmark::State& state) {
    static const bench::LevelChoice level = bench::BusiestLevel();
    const bench::TempFolder data;
    const std::filesystem::path script = data.Path() / "hover.txt";
    const std::filesystem::path line = data.Path() / "result.json";
    WriteHoverScript(script);
    const std::string stage = StageDisplayName(level.stage);
    const std::vector<std::string> flight{
        RETROBURN_HEADLESS_EXECUTABLE, "--headless", "--data-dir",    data.Path().string(), "--stage", stage, "--level",
        std::to_string(level.level),   "--input",    script.string(), "--max-seconds",      "60"};
    const std::vector<std::string> floor{bench::OwnPath(), kFloorFlag, std::to_string(static_cast<int>(level.stage)),
                                         std::to_string(level.level), data.Path().string()};
    std::vector<double> flightSeconds;
    std::vector<double> floorSeconds;
    long peak = 0;
    for (auto _ : state) {
        const bench::ProcessRun run = bench::RunProcess(flight, line);
        const bench::ProcessRun bare = bench::RunProcess(floor);
        if (run.status != 0 || bare.status != 0) {
            state.SkipWithError("the flight or its floor failed");
            return;
        }
        flightSeconds.push_back(run.seconds);
        floorSeconds.push_back(bare.seconds);
        peak = run.peakKilobytes;
    }
    if (ReadAll(line).find("\"seconds\": 60,") == std::string::npos) {
        state.SkipWithError(("the flight did not last 60 s: " + ReadAll(line)).c_str());
        return;
    }
    const double game = bench::Median(flightSeconds) * 1000.0;
    const double bare = bench::Median(floorSeconds) * 1000.0;
    state.counters["flight_ms"] = game;
    state.counters["floor_ms"] = bare;
    state.counters["ratio"] = bare > 0.0 ? game / bare : 0.0;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.SetLabel(stage + " " + std::to_string(level.level));
}
BENCHMARK(BM_HeadlessFlight)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->DisplayAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == kFloorFlag) {
        return RunFloor(static_cast<Stage>(std::atoi(argv[2])), std::atoi(argv[3]), argv[4]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
