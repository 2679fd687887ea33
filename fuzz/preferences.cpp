// Feeds arbitrary bytes to the preferences reader as prefs.json. Whatever it keeps must survive a
// save and a second read unchanged and without a complaint: read, save, read gives the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "fuzz/scratch_file.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/preferences.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static rb::LogCapture quiet;
    static const std::filesystem::path folder = ScratchFolder("retroburn-fuzz-preferences");
    const std::filesystem::path file = folder / "prefs.json";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WriteScratch(file, bytes, size);

    rb::Preferences first(file);
    if (!first.Save()) std::abort();
    std::string error;
    const auto saved = rb::ReadWholeFile(file, error);
    if (!saved || !error.empty()) std::abort();
    quiet.Clear();
    rb::Preferences second(file);
    if (!quiet.Lines().empty()) std::abort();
    if (!second.Save()) std::abort();
    const auto again = rb::ReadWholeFile(file, error);
    if (!again || *again != *saved) std::abort();
    quiet.Clear();
    return 0;
}
