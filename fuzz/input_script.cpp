// Feeds arbitrary bytes to the input-script reader. What it accepts holds only spans of finite,
// non-negative seconds that end after they begin; what it refuses is named by file and line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/flight_run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string error;
    const auto spans =
        rb::ParseInputScript(std::string_view(reinterpret_cast<const char*>(bytes), size), "in.txt", error);
    if (!spans) {
        if (error.rfind("in.txt:", 0) != 0) std::abort();
        return 0;
    }
    for (const rb::InputSpan& span : *spans) {
        if (!std::isfinite(span.from) || !std::isfinite(span.to) || span.from < 0.0 || !(span.to > span.from))
            std::abort();
    }
    return 0;
}
