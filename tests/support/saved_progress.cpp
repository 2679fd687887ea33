#include "tests/support/saved_progress.hpp"

#include "progress/stage_data_codec.hpp"
#include "tests/support/test_engine.hpp"

namespace rb::test {

std::optional<StageData> SavedStage(const std::filesystem::path& dataDir, const char* file) {
    const std::filesystem::path path = dataDir / file;
    if (!std::filesystem::exists(path)) return std::nullopt;
    return DecodeStageData(ReadText(path)).record;
}

}  // namespace rb::test
