// Feeds arbitrary bytes to the save-file decoder. Besides never crashing, hanging or reading out
// of bounds, whatever it accepts must be a whole record that survives being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progress/stage_data_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const rb::DecodedStageData decoded =
        rb::DecodeStageData(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!decoded.record) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const rb::StageData& record = *decoded.record;
    if (record.levels.size() != rb::StageData::kLevelCount || record.ranks.size() != rb::StageData::kRankCount) {
        std::abort();
    }
    // Compared as text, since a NaN never equals itself.
    const std::string encoded = rb::EncodeStageData(record);
    const rb::DecodedStageData again = rb::DecodeStageData(encoded);
    if (!again.record || !again.warnings.empty() || rb::EncodeStageData(*again.record) != encoded) std::abort();
    return 0;
}
