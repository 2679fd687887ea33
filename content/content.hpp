#pragma once

namespace rb {

class Engine;

// Registers the game's scenes and templates with the engine.
void RegisterContent(Engine& engine);

}  // namespace rb
