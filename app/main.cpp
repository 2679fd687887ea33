#include <cstdio>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/storage/data_dir.hpp"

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

    rb::Engine engine({rb::ResolveDataDir(options->dataDir)});
    rb::RegisterContent(engine);
    engine.LoadScene(rb::Constants::Scene_MainMenu);
    rb::HeadlessBackend backend;
    rb::RunLoop(engine, backend, options->frames);
    return 0;
}
