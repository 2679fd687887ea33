// A 60 s headless flight as a whole process, against its floor: a plain process that reads the
// level as a JSON description of its bodies (written beforehand from the level the game built),
// builds them in a bare Box2D world and steps that 3600 times, pushing the rocket's engine part as
// the script does and raining the level's meteorites the plainest way; no engine, no saves. The
// flight is the busiest shipped level flown by a script that keeps the main engine firing in short
// bursts (the rocket hovers, trailing exhaust, for the whole minute).
// Prints the median wall time of each and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/flight_run.hpp"
#include "bench/support/bench_support.hpp"
#include "content/content.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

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

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The floor's process: reads the level's description and flies it in a bare world.
int RunFloor(const std::filesystem::path& description) {
    bench::BareLevel bare = bench::ReadBareLevel(ReadAll(description));
    for (int i = 0; i < kSteps; ++i) bare.Step(i % kBurstPeriod < kBurstFrames);
    return 0;
}

// The level as the floor's process reads it: opened as the flight opens it, until the shower's
// first meteorite falls (in the second frame).
void DescribeLevel(const bench::LevelChoice& level, const std::filesystem::path& dataDir,
                   const std::filesystem::path& to) {
    const LogCapture quiet;
    Engine engine({dataDir});
    RegisterContent(engine);
    OpenLevel(engine, level.stage, level.level);
    HeadlessBackend backend;
    RunLoop(engine, backend, 2);
    std::ofstream(to) << bench::DescribeBareLevel(engine);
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
    const std::filesystem::path description = data.Path() / "level.json";
    DescribeLevel(level, data.Path() / "floor", description);
    const std::vector<std::string> floor{bench::OwnPath(), kFloorFlag, description.string()};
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
BENCHMARK(BM_HeadlessFlight)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kFloorFlag) return RunFloor(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
