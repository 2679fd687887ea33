/*
 * Prepares each frame's input without a window, letting the script fill it in, and refuses further
 * frames once a signal is noted.
 */
#include "platform/backend/headless/headless_backend.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/interruption.hpp"

namespace rb {

bool HeadlessBackend::BeginFrame(Engine& engine) {
    if (Interruption::Signal() != 0) return false;
    engine.input.BeginFrame();
    engine.time.pictureInterval = static_cast<float>(kFrameSeconds);
    if (script) script(frame, engine.input);
    ++frame;
    return true;
}

}  // namespace rb
