#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/storage/data_dir.hpp"

namespace {

std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& arg : args) out += " " + arg;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = rb::ParseOptions(args, error);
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

    rb::Engine engine({rb::ResolveDataDir(options->dataDir)});
    rb::RegisterContent(engine);
    engine.LoadScene(rb::Constants::Scene_MainMenu);

    if (options->headless) {
        rb::HeadlessBackend backend;
        rb::RunLoop(engine, backend, options->frames);
        return 0;
    }

    rb::SdlOptions window;
    window.fixedStep = !options->screenshot.empty();
    auto backend = rb::SdlBackend::Open(window, error);
    if (!backend) {
        std::fprintf(stderr, "retroburn: %s; without a screen run it under Xvfb: xvfb-run -a -s \"-screen 0 1280x720x24\" ./play%s\n",
                     error.c_str(), Joined(args).c_str());
        return 1;
    }
    rb::RunLoop(engine, *backend, options->frames);
    if (!options->screenshot.empty() && !backend->SaveScreenshot(options->screenshot, error)) {
        std::fprintf(stderr, "retroburn: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
