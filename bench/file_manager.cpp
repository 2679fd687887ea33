// The progress store's disk work: SaveGame writes four files whole (temporary file, flush,
// rename); creating a store loads and decodes four files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "progress/file_manager.hpp"

namespace {

// An engine over a fresh data folder holding a store with played records: every level unlocked
// with points, a full leaderboard.
class PlayedStore {
public:
    PlayedStore()
        : dir(std::filesystem::temp_directory_path() / ("retroburn-bench-" + std::to_string(std::random_device()()))),
          engine(rb::EngineConfig{dir}) {
        store = &engine.ActiveScene().CreateObject("Store").AddComponent<rb::FileManager>();
        for (rb::Stage stage : {rb::Stage::moon, rb::Stage::mars, rb::Stage::space, rb::Stage::saturn}) {
            for (int level = 0; level < 40; ++level) {
                store->UnlockLevel(stage, level);
                store->SetPoints(stage, level, 512.0f + static_cast<float>(level) * 11.37f);
            }
            for (int row = 0; row < 10; ++row) {
                store->SetRank(stage, row, rb::Rank("Player " + std::to_string(row), 40000 - row, row + 1, row == 3));
            }
        }
        store->SaveGame();
    }
    ~PlayedStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    rb::LogCapture quiet;  // keeps the "load: ..." lines out of the report
    std::filesystem::path dir;
    rb::Engine engine;
    rb::FileManager* store = nullptr;
};

void BM_SaveGame(benchmark::State& state) {
    PlayedStore played;
    for (auto _ : state) played.store->SaveGame();
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

void BM_StoreCreation(benchmark::State& state) {
    PlayedStore played;
    for (auto _ : state) {
        rb::GameObject& object = played.engine.ActiveScene().CreateObject("Store");
        benchmark::DoNotOptimize(object.AddComponent<rb::FileManager>().dataSaturn.get());
        state.PauseTiming();
        rb::Destroy(object);
        played.engine.RunFrame(0.0);
        played.quiet.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreCreation)->Unit(benchmark::kMicrosecond);

}  // namespace
