// Feeds arbitrary bytes to the level reader. Besides never crashing, hanging or reading out of
// bounds, whatever it accepts must build into a scene that can be flown: four seconds of frames
// with the main engine and then each side thruster held, long enough for meteorites to fall,
// platforms to move and the rocket to touch what lies near it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/content.hpp"
#include "content/level_file.hpp"
#include "fuzz/fly_layout.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static rb::LogCapture quiet;
    static rb::Engine engine(rb::EngineConfig{std::filesystem::temp_directory_path() / "retroburn-fuzz-level"});
    static const bool registered = [] {
        rb::RegisterContent(engine);
        return true;
    }();
    (void)registered;

    std::string error;
    const auto layout =
        rb::ParseLevel(std::string_view(reinterpret_cast<const char*>(bytes), size), "fuzz.json", error);
    if (!layout) {
        if (error.rfind("fuzz.json: ", 0) != 0) std::abort();
        return 0;
    }
    FlyLayout(engine, *layout, 240);
    quiet.Clear();
    return 0;
}
