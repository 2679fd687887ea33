#include <cstdio>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"
#include "tools/flight_run.hpp"

int main(int argc, char** argv) {
    std::string error;
    const auto options = rb::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(rb::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("retroburn %s\n", RETROBURN_VERSION);
        return 0;
    }
    if (!options->headless) {
        std::fputs("retroburn: this build has no window yet; run it with --headless\n", stderr);
        return 2;
    }

    rb::FlightRun flight;
    if (options->stage) {
        flight.stage = *options->stage;
        flight.level = options->level;
        flight.autopilot = options->autopilot;
        flight.maxSeconds = options->maxSeconds;
        if (!options->inputFile.empty()) {
            const std::optional<std::string> text = rb::ReadWholeFile(options->inputFile, error);
            if (!text || !error.empty()) {
                std::fprintf(stderr, "retroburn: %s: %s\n", options->inputFile.c_str(),
                             error.empty() ? "no such file" : error.c_str());
                return 2;
            }
            const auto script = rb::ParseInputScript(*text, options->inputFile, error);
            if (!script) {
                std::fprintf(stderr, "retroburn: %s\n", error.c_str());
                return 2;
            }
            flight.script = *script;
        }
    }

    rb::Engine engine({rb::ResolveDataDir(options->dataDir)});
    rb::RegisterContent(engine);
    if (options->stage) {
        std::printf("%s\n", rb::ResultLine(rb::Fly(engine, flight)).c_str());
        return 0;
    }
    engine.LoadScene(rb::Constants::Scene_MainMenu);
    rb::HeadlessBackend backend;
    rb::RunLoop(engine, backend, options->frames);
    return 0;
}
