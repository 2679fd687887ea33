/*
 * Reads saved stages and preferences back from disk, first waiting for the engine's file writer so
 * that no test sees a file from before a pending write.
 */
#include "tests/support/saved_progress.hpp"

#include "progress/stage_data_codec.hpp"
#include "tests/support/test_engine.hpp"

namespace rb::test {

namespace {

void WaitForTheWriter() {
    // With no engine running there is no writer to wait for.
    if (Engine::Exists()) Engine::Current().files.Wait();
}

}  // namespace

std::optional<StageData> SavedStage(const std::filesystem::path& dataDir, const char* file) {
    WaitForTheWriter();
    const std::filesystem::path path = dataDir / file;
    if (!std::filesystem::exists(path)) return std::nullopt;
    return DecodeStageData(ReadText(path)).record;
}

Preferences SavedPrefs(const std::filesystem::path& dataDir) {
    WaitForTheWriter();
    return Preferences(dataDir / "prefs.json");
}

}  // namespace rb::test
