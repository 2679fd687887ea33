#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend/backend.hpp"
#include "platform/input/input.hpp"

namespace rb {

// No window: frames run one after another as fast as the processor allows, until an
// Interruption asks the run to stop. Input comes
// from a script that is asked before each frame, given the frame's number (from 0) and the input to set.
class HeadlessBackend : public Backend {
public:
    using Script = std::function<void(std::uint64_t frame, InputState& input)>;

    HeadlessBackend() = default;
    explicit HeadlessBackend(Script script) : script(std::move(script)) {}

    bool BeginFrame(Engine& engine) override;
    void EndFrame(Engine&) override {}

private:
    Script script;
    std::uint64_t frame = 0;
};

}  // namespace rb
