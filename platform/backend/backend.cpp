/*
 * Steps the engine by a fixed time between the backend's BeginFrame and EndFrame; a frame that
 * BeginFrame refuses is neither run nor counted.
 */
#include "platform/backend/backend.hpp"

#include "platform/core/engine.hpp"

namespace rb {

std::uint64_t RunLoop(Engine& engine, Backend& backend, std::optional<std::uint64_t> maxFrames) {
    std::uint64_t frames = 0;
    while (!engine.QuitRequested() && (!maxFrames || frames < *maxFrames)) {
        if (!backend.BeginFrame(engine)) break;
        engine.RunFrame(Backend::kFrameSeconds);
        backend.EndFrame(engine);
        ++frames;
    }
    return frames;
}

}  // namespace rb
