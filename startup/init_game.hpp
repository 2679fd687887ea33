#pragma once

#include "platform/core/component.hpp"
#include "platform/core/per_run.hpp"

namespace rb {

// The start-up component on the menu scene's start-up object. The first copy of a run keeps its
// object alive for the whole run, initialises the preferences on the very first start (or the keys
// missing beside a lost "Init"), paces frames,
// and on its first frame unlocks the first moon and mars levels in the progress store and saves it
// (nothing when no store exists). Later copies (the menu scene loaded again) destroy their object
// during creation.
class InitGame : public Behaviour<InitGame> {
public:
    // A start-up component has already run in this run of the game.
    static PerRun<bool> onlyOneController;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static void FirstRunInitialisation();
};

}  // namespace rb
