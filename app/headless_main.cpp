// The headless runner: the game without a window, built without the window backend, so a headless
// run loads no SDL library. It takes the flags of the window's executable, --headless implied.
#include <string>
#include <vector>

#include "app/launch.hpp"
#include "platform/core/interruption.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), argv + 1, argv + argc);
    int status = 0;
    const auto launch = rb::ReadLaunch(args, status);
    if (!launch) return status;
    // SIGINT and SIGTERM end the run between frames, with its outcome line and its saves whole.
    rb::Interruption::Install();
    // --headless is implied, so no window is ever asked for.
    return rb::RunGame(*launch, {});
}
