#pragma once

#include "content/level_file.hpp"
#include "platform/core/engine.hpp"

// Builds the layout into a scene of its own and flies it for `frames` frames of 1/60 s: the main
// engine for the first half, the left thruster for the middle third, the right one for the last,
// long enough for meteorites to fall, platforms to move and the rocket to touch what lies near it.
// Then an empty scene takes its place, so each input frees what it made: libFuzzer runs an input
// a second time, under the leak checker, whenever it ends with more allocations than frees.
inline void FlyLayout(rb::Engine& engine, const rb::LevelLayout& layout, int frames) {
    engine.RegisterScene("Fuzz",
                         [&layout](rb::Scene& scene) { rb::BuildLayout(layout, scene.CreateObject("Layout")); });
    engine.LoadScene("Fuzz");
    for (int i = 0; i < frames; ++i) {
        engine.input.Script(rb::Action::MainEngine, i < frames / 2);
        engine.input.Script(rb::Action::LeftThruster, i >= frames / 3 && i < frames * 2 / 3);
        engine.input.Script(rb::Action::RightThruster, i >= frames * 2 / 3);
        engine.RunFrame(1.0 / 60.0);
    }
    engine.RegisterScene("Empty", [](rb::Scene&) {});
    engine.LoadScene("Empty");
    engine.RunFrame(1.0 / 60.0);
}
