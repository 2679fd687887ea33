#include "platform/backend/headless/headless_backend.hpp"

#include "platform/core/engine.hpp"

namespace rb {

bool HeadlessBackend::BeginFrame(Engine& engine) {
    engine.input.BeginFrame();
    if (script) script(frame, engine.input);
    ++frame;
    return true;
}

}  // namespace rb
